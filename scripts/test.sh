#!/usr/bin/env bash
# Sets up the machine, configures, builds and runs every test.
#   scripts/test.sh            the format check (scripts/format.sh --check), then
#                              the plain build in build/; its real-host checks (JUCE's
#                              VST3 host with the editor open under Xvfb, the
#                              Ardour session, jalv) run under the real-time
#                              checker (TESSALINE_RT_CHECK)
#   scripts/test.sh --rt       the same build, and only the checked real hosts
#   scripts/test.sh --asan     AddressSanitizer + UndefinedBehaviorSanitizer, in build-asan/
#   scripts/test.sh --tsan     ThreadSanitizer, in build-tsan/
#   scripts/test.sh --all      what CI runs: the plain tests, then the --asan
#                              and --tsan variants, then scripts/fuzz.sh (30 s
#                              per target)
# TESSALINE_BUILD_DIR names the folder of a single variant. Under --all it is
# the plain build's folder; TESSALINE_ASAN_BUILD_DIR, TESSALINE_TSAN_BUILD_DIR
# and TESSALINE_FUZZ_BUILD_DIR name the others (defaults build-asan/,
# build-tsan/ and build-fuzz/), so each keeps its build for the next run.
# The sanitizer builds make the VST3 only and load it in JUCE's VST3 host; the
# hosts that are not built on JUCE run the plain build's plug-in.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"

variant="plain"
case "${1:-}" in
  --asan) variant="asan" ;;
  --tsan) variant="tsan" ;;
  --rt) variant="rt" ;;
  --all) variant="all" ;;
  "") ;;
  *) echo "usage: $0 [--asan|--tsan|--rt|--all]" >&2; exit 2 ;;
esac

if [ "$variant" = "all" ]; then
  # One after another: two sanitized JUCE builds at once run this machine
  # out of memory.
  started=$SECONDS
  "$0"
  echo "test: plain tests and the real-time check done after $((SECONDS - started)) s"
  TESSALINE_BUILD_DIR="${TESSALINE_ASAN_BUILD_DIR:-$root/build-asan}" "$0" --asan
  echo "test: address/undefined tests done after $((SECONDS - started)) s"
  TESSALINE_BUILD_DIR="${TESSALINE_TSAN_BUILD_DIR:-$root/build-tsan}" "$0" --tsan
  echo "test: thread tests done after $((SECONDS - started)) s"
  TESSALINE_BUILD_DIR="${TESSALINE_FUZZ_BUILD_DIR:-$root/build-fuzz}" TESSALINE_FUZZ_SECONDS=30 "$root/scripts/fuzz.sh"
  echo "test: all done after $((SECONDS - started)) s"
  exit 0
fi

"$root/scripts/setup.sh"

# A file off the house style fails the plain run (and so CI) before anything
# is built; scripts/format.sh puts it right.
if [ "$variant" = "plain" ]; then
  "$root/scripts/format.sh" --check
fi

# Compile jobs: one per core, and for the sanitizer builds no more than the
# available memory holds (their compiles of JUCE's modules take up to 2 GB each).
sanitizer_jobs() { "$root/scripts/build-jobs.sh" 2097152; }

export CCACHE_SLOPPINESS=time_macros
flags=()
targets=()
jobs="$(nproc)"
tests=()
case "$variant" in
  plain)
    build="${TESSALINE_BUILD_DIR:-$root/build}"
    flags=(-DTESSALINE_RT_CHECK=ON)
    ;;
  rt)
    build="${TESSALINE_BUILD_DIR:-$root/build}"
    flags=(-DTESSALINE_RT_CHECK=ON)
    targets=(--target tessaline_host_tests tessaline_core_LV2 tessaline_rtcheck tessaline_rtcheck_control
             tessaline_rtcheck_control_own_allocator)
    tests=(-L rtcheck)
    ;;
  asan)
    build="${TESSALINE_BUILD_DIR:-$root/build-asan}"
    san="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
    flags=(-DCMAKE_CXX_FLAGS="$san" -DCMAKE_C_FLAGS="$san" -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined"
           -DCMAKE_MODULE_LINKER_FLAGS="-fsanitize=address,undefined" -DTESSALINE_PLUGIN_FORMATS=VST3)
    jobs="$(sanitizer_jobs)"
    export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
    export LSAN_OPTIONS="suppressions=$root/scripts/lsan.supp:print_suppressions=0"
    export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
    ;;
  tsan)
    build="${TESSALINE_BUILD_DIR:-$root/build-tsan}"
    san="-fsanitize=thread -fno-omit-frame-pointer"
    flags=(-DCMAKE_CXX_FLAGS="$san" -DCMAKE_C_FLAGS="$san" -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=thread"
           -DCMAKE_MODULE_LINKER_FLAGS="-fsanitize=thread" -DTESSALINE_PLUGIN_FORMATS=VST3)
    jobs="$(sanitizer_jobs)"
    export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:suppressions=$root/scripts/tsan.supp"
    # The real-window checks wait a bounded time for each click to show; under
    # this sanitizer's slowdown the VST3's MIDI button does not show its page
    # within that time. They run in the plain and address builds.
    tests=(-E "^RealWindow\\.")
    ;;
esac

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${flags[@]}"
cmake --build "$build" --parallel "$jobs" "${targets[@]}"

# Every test runs with HOME in a fresh temporary folder, so no test can reach
# the user's real settings folder.
home="$(mktemp -d)"
trap 'rm -rf "$home"' EXIT
HOME="$home" ctest --test-dir "$build" --output-on-failure --parallel "$(nproc)" "${tests[@]}"
