# The fuzz build: with -DTESSALINE_FUZZ=ON (and clang as the compiler) the core
# library is instrumented for libFuzzer and built with AddressSanitizer and
# UndefinedBehaviorSanitizer, and tests/fuzz/ gains one libFuzzer program per
# target source. scripts/fuzz.sh configures, builds and runs it.

if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  message(FATAL_ERROR "TESSALINE_FUZZ needs clang (CC=clang-14 CXX=clang++-14), found ${CMAKE_CXX_COMPILER_ID}")
endif()

# Every undefined-behaviour report stops the run, so that it leaves an input
# behind like a crash does.
set(TESSALINE_FUZZ_SANITIZERS address,undefined)
set(TESSALINE_FUZZ_COMMON_FLAGS -fno-sanitize-recover=all -fno-omit-frame-pointer -g
  -fsanitize-coverage-ignorelist=${PROJECT_SOURCE_DIR}/tests/fuzz/coverage_ignore.txt
  -fsanitize-ignorelist=${PROJECT_SOURCE_DIR}/tests/fuzz/ubsan_ignore.txt)

target_compile_options(tessaline_core PRIVATE
  -fsanitize=fuzzer-no-link,${TESSALINE_FUZZ_SANITIZERS} ${TESSALINE_FUZZ_COMMON_FLAGS})
# Whoever links the library needs the sanitizers' runtimes.
target_link_options(tessaline_core INTERFACE -fsanitize=${TESSALINE_FUZZ_SANITIZERS})

add_subdirectory(${PROJECT_SOURCE_DIR}/tests/fuzz ${PROJECT_BINARY_DIR}/fuzz)
