# The plug-in's identity and what its format targets need beyond JUCE's own
# set-up: the LV2 URI, the manifest helper that keeps away from the
# developer's settings folder, the manifest check, strict linking and LTO.

set(TESSALINE_LV2_URI "https://corvane.example/plugins/tessaline")

set(TESSALINE_PLUGIN_IDENTITY
  PRODUCT_NAME "Tessaline"
  COMPANY_NAME "Corvane"
  COMPANY_WEBSITE "https://corvane.example"
  BUNDLE_ID "example.corvane.tessaline"
  VERSION 1.2.2
  PLUGIN_MANUFACTURER_CODE Crvn
  PLUGIN_CODE Zvk4
  IS_SYNTH TRUE
  NEEDS_MIDI_INPUT TRUE
  NEEDS_MIDI_OUTPUT TRUE
  IS_MIDI_EFFECT FALSE
  EDITOR_WANTS_KEYBOARD_FOCUS FALSE
  LV2URI "${TESSALINE_LV2_URI}"
  COPY_PLUGIN_AFTER_BUILD FALSE)

# JUCE writes the LV2 manifest by running a small program that loads the
# built plug-in, which creates a processor, and a processor reads and writes
# its settings folder under HOME. A target of JUCE's helper name, defined
# first, takes the helper's place: the same program, with HOME pointed at a
# folder in the build tree before it starts.
function(tessaline_add_lv2_helper)
  if(TARGET juce_lv2_helper)
    return()
  endif()
  get_target_property(module_path juce::juce_audio_plugin_client INTERFACE_JUCE_MODULE_PATH)
  add_executable(juce_lv2_helper
    "${module_path}/juce_audio_plugin_client/LV2/juce_LV2TurtleDumpProgram.cpp"
    "${PROJECT_SOURCE_DIR}/tools/Lv2HelperHome.cpp")
  add_executable(juce::juce_lv2_helper ALIAS juce_lv2_helper)
  target_compile_features(juce_lv2_helper PRIVATE cxx_std_17)
  target_compile_definitions(juce_lv2_helper PRIVATE
    TESSALINE_LV2_HELPER_HOME="${PROJECT_BINARY_DIR}/lv2-helper-home")
  set_target_properties(juce_lv2_helper PROPERTIES BUILD_WITH_INSTALL_RPATH ON)
  set(THREADS_PREFER_PTHREAD_FLAG ON)
  find_package(Threads REQUIRED)
  target_link_libraries(juce_lv2_helper PRIVATE ${CMAKE_DL_LIBS} Threads::Threads)
endfunction()

function(tessaline_configure_plugin_targets shared_code)
  include(CheckIPOSupported)
  check_ipo_supported(RESULT ipo_supported OUTPUT ipo_message LANGUAGES CXX)

  get_target_property(format_targets ${shared_code} JUCE_ACTIVE_PLUGIN_TARGETS)
  foreach(target ${shared_code} ${format_targets})
    # LTO makes a one-file rebuild take a minute, so only release builds get it.
    if(ipo_supported)
      set_property(TARGET ${target} PROPERTY INTERPROCEDURAL_OPTIMIZATION_RELEASE ON)
    endif()
  endforeach()

  if(CMAKE_SYSTEM_NAME STREQUAL "Linux")
    # A library missing from the link fails here rather than in a host.
    foreach(kind VST3 LV2)
      if(TARGET ${shared_code}_${kind})
        target_link_options(${shared_code}_${kind} PRIVATE "-Wl,--no-undefined")
      endif()
    endforeach()
  endif()

  if(TARGET ${shared_code}_LV2)
    # Runs after JUCE's manifest step: a manifest under any other URI fails the build.
    add_custom_command(TARGET ${shared_code}_LV2 POST_BUILD
      COMMAND ${CMAKE_COMMAND}
        -DMANIFEST=$<TARGET_FILE_DIR:${shared_code}_LV2>/manifest.ttl
        -DURI=${TESSALINE_LV2_URI}
        -P ${PROJECT_SOURCE_DIR}/cmake/CheckLv2Manifest.cmake
      VERBATIM)
  endif()
endfunction()
