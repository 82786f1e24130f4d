# The one static library that holds all of the system's own code, with JUCE's
# modules compiled once into it. It is the shared code of the plug-in: the
# format targets (tessaline_core_VST3, _LV2, _Standalone ...) link it, and so
# does every test and benchmark. JUCE's module targets stay private, and the
# library re-exports the include folders and definitions that its headers need.

include(${CMAKE_CURRENT_LIST_DIR}/TessalinePlugin.cmake)

# The plug-in's formats: on macOS the Audio Unit, VST3 and the Standalone, plus
# VST when CMake is given the path of a VST 2.4 SDK; elsewhere VST3, LV2 and
# the Standalone. The sanitizer builds of scripts/test.sh build the VST3 only:
# a sanitized module loads only into a sanitized process.
if(APPLE)
  set(default_formats AU VST3 Standalone)
else()
  set(default_formats VST3 LV2 Standalone)
endif()
set(TESSALINE_PLUGIN_FORMATS "${default_formats}" CACHE STRING "The plug-in formats to build")
set(TESSALINE_VST2_SDK_PATH "" CACHE PATH "Folder of a VST 2.4 SDK; builds the VST format on macOS")

set(TESSALINE_FORMATS ${TESSALINE_PLUGIN_FORMATS})
if(APPLE AND TESSALINE_VST2_SDK_PATH)
  juce_set_vst2_sdk_path("${TESSALINE_VST2_SDK_PATH}")
  list(APPEND TESSALINE_FORMATS VST)
endif()
if(LV2 IN_LIST TESSALINE_FORMATS)
  # The LV2 manifest is written at build time by a helper that loads the
  # plug-in; ours runs it with HOME in the build folder, so building never
  # creates settings files in the developer's own settings folder.
  tessaline_add_lv2_helper()
endif()

juce_add_plugin(tessaline_core
  FORMATS ${TESSALINE_FORMATS}
  ${TESSALINE_PLUGIN_IDENTITY})

set(TESSALINE_SOURCE_FOLDERS model controller widgets editor librarian sequencer platform)

set(TESSALINE_CORE_SOURCES "")
foreach(folder ${TESSALINE_SOURCE_FOLDERS})
  file(GLOB folder_sources CONFIGURE_DEPENDS
    "${PROJECT_SOURCE_DIR}/${folder}/*.cpp"
    "${PROJECT_SOURCE_DIR}/${folder}/*.h")
  list(APPEND TESSALINE_CORE_SOURCES ${folder_sources})
endforeach()

target_sources(tessaline_core PRIVATE ${TESSALINE_CORE_SOURCES})

target_include_directories(tessaline_core PUBLIC
  ${PROJECT_SOURCE_DIR}
  ${PROJECT_SOURCE_DIR}/model
  ${PROJECT_SOURCE_DIR}/controller
  ${PROJECT_SOURCE_DIR}/widgets
  ${PROJECT_SOURCE_DIR}/editor
  ${PROJECT_SOURCE_DIR}/librarian
  ${PROJECT_SOURCE_DIR}/sequencer
  ${PROJECT_SOURCE_DIR}/platform)

target_compile_definitions(tessaline_core PUBLIC
  ${TESSALINE_JUCE_DEFINITIONS}
  # Debian's JUCE ignores juce_add_plugin's LV2URI, so the wrapper gets it here.
  JucePlugin_LV2URI="${TESSALINE_LV2_URI}"
  # The plug-in hosting test loads the built VST3 through JUCE's own VST3
  # host; with hosting on, the VST3 wrapper takes the SDK's headers only, so
  # the SDK is compiled once, here.
  JUCE_PLUGINHOST_VST3=1)

target_link_libraries(tessaline_core
  PRIVATE
    juce::juce_core
    juce::juce_events
    juce::juce_data_structures
    juce::juce_graphics
    juce::juce_gui_basics
    juce::juce_audio_basics
    juce::juce_audio_devices
    juce::juce_audio_processors
    juce::juce_audio_utils)

# Debian's JUCE links the system's PNG and JPEG libraries instead of its own
# copies; the module targets do not name them, so the library does.
find_package(PNG REQUIRED)
find_package(JPEG REQUIRED)
target_link_libraries(tessaline_core PUBLIC PNG::PNG JPEG::JPEG)

# On Linux the MIDI inputs read the ALSA sequencer through a layer of the
# system's own (platform/SequencerInput), one stream per port; its tests use
# libasound's encoder and decoder as the system's path does.
if(CMAKE_SYSTEM_NAME STREQUAL "Linux")
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(ALSA REQUIRED IMPORTED_TARGET alsa)
  target_link_libraries(tessaline_core PUBLIC PkgConfig::ALSA)
endif()

# Own code gets the warnings; JUCE's module sources are compiled into the same
# target, so the flags are attached per source file rather than to the target.
set_source_files_properties(${TESSALINE_CORE_SOURCES} PROPERTIES COMPILE_OPTIONS "${TESSALINE_WARNINGS}")

# The real-time check build marks the audio thread's entry points for the
# checker (platform/RealTimeCheck.h). Only these units change, so the rest of
# the library is the plain build's, compiled once for both with ccache.
if(TESSALINE_RT_CHECK)
  set_property(SOURCE
      ${PROJECT_SOURCE_DIR}/controller/PluginProcessor.cpp
      ${PROJECT_SOURCE_DIR}/controller/PluginProcessorParams.cpp
    APPEND PROPERTY COMPILE_DEFINITIONS TESSALINE_RT_CHECK=1)
endif()

# Re-export what JUCE's private module targets give the library, so that a
# consumer needs nothing but target_link_libraries(... tessaline_core). The
# format switches (JucePlugin_Build_*) and the shared-code marker stay behind:
# each format target sets its own, and two values of one macro would clash.
target_include_directories(tessaline_core INTERFACE
  $<TARGET_PROPERTY:tessaline_core,INCLUDE_DIRECTORIES>)
target_compile_definitions(tessaline_core INTERFACE
  "$<FILTER:$<TARGET_PROPERTY:tessaline_core,COMPILE_DEFINITIONS>,EXCLUDE,^(JucePlugin_Build_|JUCE_SHARED_CODE)>")
# The headers are C++17, whatever standard the consumer's build defaults to.
target_compile_features(tessaline_core INTERFACE cxx_std_17)

tessaline_configure_plugin_targets(tessaline_core)

# Factory banks: a small JUCE-free generator builds the 512 factory programs
# from the layer row table at build time, into the build folder; the generated
# source becomes part of the library and is never committed.
add_executable(tessaline_factory_gen
  ${PROJECT_SOURCE_DIR}/tools/FactoryBankGen.cpp
  ${PROJECT_SOURCE_DIR}/tools/FactoryPrograms.cpp
  ${PROJECT_SOURCE_DIR}/model/ObjProgramClass_Rows.cpp)
target_include_directories(tessaline_factory_gen PRIVATE ${PROJECT_SOURCE_DIR})
target_compile_options(tessaline_factory_gen PRIVATE ${TESSALINE_WARNINGS})

set(TESSALINE_FACTORY_DATA ${PROJECT_BINARY_DIR}/generated/FactoryBanks.cpp)
add_custom_command(
  OUTPUT ${TESSALINE_FACTORY_DATA}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/generated
  COMMAND tessaline_factory_gen ${TESSALINE_FACTORY_DATA}
  DEPENDS tessaline_factory_gen
  COMMENT "Generating the factory banks"
  VERBATIM)
target_sources(tessaline_core PRIVATE ${TESSALINE_FACTORY_DATA})

# Embedded images: a small JUCE-free generator draws every image the editor
# embeds and writes them as whole PNG files in C++ arrays (EmbeddedImages.h
# and .cpp) into the build folder; the source is part of the library and the
# header is on its public include path. Nothing generated is committed.
find_package(ZLIB REQUIRED)
add_executable(tessaline_image_gen
  ${PROJECT_SOURCE_DIR}/tools/ImageGen.cpp
  ${PROJECT_SOURCE_DIR}/tools/ImageDesigns.cpp
  ${PROJECT_SOURCE_DIR}/tools/PngWriter.cpp)
target_include_directories(tessaline_image_gen PRIVATE ${PROJECT_SOURCE_DIR})
target_compile_options(tessaline_image_gen PRIVATE ${TESSALINE_WARNINGS})
target_link_libraries(tessaline_image_gen PRIVATE ZLIB::ZLIB)

set(TESSALINE_IMAGES_FOLDER ${PROJECT_BINARY_DIR}/generated)
set(TESSALINE_IMAGES
  ${TESSALINE_IMAGES_FOLDER}/EmbeddedImages.h
  ${TESSALINE_IMAGES_FOLDER}/EmbeddedImages.cpp)
add_custom_command(
  OUTPUT ${TESSALINE_IMAGES}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${TESSALINE_IMAGES_FOLDER}
  COMMAND tessaline_image_gen ${TESSALINE_IMAGES_FOLDER}
  DEPENDS tessaline_image_gen
  COMMENT "Generating the embedded images"
  VERBATIM)
target_sources(tessaline_core PRIVATE ${TESSALINE_IMAGES})
target_include_directories(tessaline_core PUBLIC ${TESSALINE_IMAGES_FOLDER})
