# The one static library that holds all of the system's own code, with JUCE's
# modules compiled once into it. Every test, benchmark and (later) plug-in
# format links it; JUCE's module targets stay private, and the library
# re-exports the include folders and definitions that its headers need.

set(TESSALINE_SOURCE_FOLDERS model controller widgets platform)

set(TESSALINE_CORE_SOURCES "")
foreach(folder ${TESSALINE_SOURCE_FOLDERS})
  file(GLOB folder_sources CONFIGURE_DEPENDS
    "${CMAKE_SOURCE_DIR}/${folder}/*.cpp"
    "${CMAKE_SOURCE_DIR}/${folder}/*.h")
  list(APPEND TESSALINE_CORE_SOURCES ${folder_sources})
endforeach()

add_library(tessaline_core STATIC ${TESSALINE_CORE_SOURCES})

target_include_directories(tessaline_core PUBLIC
  ${CMAKE_SOURCE_DIR}
  ${CMAKE_SOURCE_DIR}/model
  ${CMAKE_SOURCE_DIR}/controller
  ${CMAKE_SOURCE_DIR}/widgets
  ${CMAKE_SOURCE_DIR}/platform)

target_compile_definitions(tessaline_core PUBLIC ${TESSALINE_JUCE_DEFINITIONS})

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

# Own code gets the warnings; JUCE's module sources are compiled into the same
# target, so the flags are attached per source file rather than to the target.
set_source_files_properties(${TESSALINE_CORE_SOURCES} PROPERTIES COMPILE_OPTIONS "${TESSALINE_WARNINGS}")

# Re-export what JUCE's private module targets give the library, so that a
# consumer needs nothing but target_link_libraries(... tessaline_core).
target_include_directories(tessaline_core INTERFACE
  $<TARGET_PROPERTY:tessaline_core,INCLUDE_DIRECTORIES>)
target_compile_definitions(tessaline_core INTERFACE
  $<TARGET_PROPERTY:tessaline_core,COMPILE_DEFINITIONS>)

if(CMAKE_BUILD_TYPE STREQUAL "Release")
  set_property(TARGET tessaline_core PROPERTY INTERPROCEDURAL_OPTIMIZATION ON)
endif()

# Factory banks: a small JUCE-free generator builds the 512 factory programs
# from the layer row table at build time, into the build folder; the generated
# source becomes part of the library and is never committed.
add_executable(tessaline_factory_gen
  ${CMAKE_SOURCE_DIR}/tools/FactoryBankGen.cpp
  ${CMAKE_SOURCE_DIR}/tools/FactoryPrograms.cpp
  ${CMAKE_SOURCE_DIR}/model/ObjProgramClass_Rows.cpp)
target_include_directories(tessaline_factory_gen PRIVATE ${CMAKE_SOURCE_DIR})
target_compile_options(tessaline_factory_gen PRIVATE ${TESSALINE_WARNINGS})

set(TESSALINE_FACTORY_DATA ${CMAKE_BINARY_DIR}/generated/FactoryBanks.cpp)
add_custom_command(
  OUTPUT ${TESSALINE_FACTORY_DATA}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/generated
  COMMAND tessaline_factory_gen ${TESSALINE_FACTORY_DATA}
  DEPENDS tessaline_factory_gen
  COMMENT "Generating the factory banks"
  VERBATIM)
target_sources(tessaline_core PRIVATE ${TESSALINE_FACTORY_DATA})
