# Configures the outer build of this folder in BUILD, builds its program and
# the library it needs (nothing else of Tessaline), and runs the program.
#   cmake -DSOURCE=<tessaline> -DBUILD=<folder> -DGENERATOR=<generator>
#         -DC_COMPILER=<cc> -DCXX_COMPILER=<c++> [-DCCACHE_DIR=<folder>] -P check.cmake
# CCACHE_DIR names the compiler cache of whoever configured the outer build:
# a test runs with HOME in a temporary folder, where ccache would start empty.
# The build has no optimisation and no debug information, so it compiles
# quickly and ccache finds it again from any build folder at the same depth.
foreach(var SOURCE BUILD GENERATOR C_COMPILER CXX_COMPILER)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "check.cmake needs -D${var}=...")
  endif()
endforeach()

set(launcher "")
find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
  set(launcher -DCMAKE_C_COMPILER_LAUNCHER=${CCACHE_PROGRAM} -DCMAKE_CXX_COMPILER_LAUNCHER=${CCACHE_PROGRAM})
  if(CCACHE_DIR AND NOT DEFINED ENV{CCACHE_DIR})
    set(ENV{CCACHE_DIR} "${CCACHE_DIR}")
  endif()
  # Paths below the folder that holds the source tree are hashed as relative
  # ones, so a tree cloned elsewhere hits the same cache entries.
  if(NOT DEFINED ENV{CCACHE_BASEDIR})
    get_filename_component(base "${SOURCE}" DIRECTORY)
    set(ENV{CCACHE_BASEDIR} "${base}")
  endif()
  # JUCE's sources name __DATE__ and __TIME__; without this no run finds them.
  if(NOT DEFINED ENV{CCACHE_SLOPPINESS})
    set(ENV{CCACHE_SLOPPINESS} time_macros)
  endif()
endif()

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "failed (${status}): ${ARGN}")
  endif()
endfunction()

run(${CMAKE_COMMAND} -S ${SOURCE}/tests/embed -B ${BUILD} -G ${GENERATOR}
  -DCMAKE_BUILD_TYPE= -DCMAKE_C_COMPILER=${C_COMPILER} -DCMAKE_CXX_COMPILER=${CXX_COMPILER}
  ${launcher} -DTESSALINE_SOURCE_DIR=${SOURCE})
run(${CMAKE_COMMAND} --build ${BUILD} --target tessaline_embedding_app)
run(${BUILD}/tessaline_embedding_app)
