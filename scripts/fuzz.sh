#!/usr/bin/env bash
# Builds the libFuzzer targets of tests/fuzz/ with clang, AddressSanitizer and
# UndefinedBehaviorSanitizer, and runs each for a fixed time from a copy of its
# committed seed corpus (tests/fuzz/corpus/<target>/, which is never grown).
#   scripts/fuzz.sh [target ...]   build, then run every target (or the named ones)
#   scripts/fuzz.sh --build-only   configure and build only
#   scripts/fuzz.sh --make-corpus  rewrite the committed seed corpus with make_corpus
# Environment:
#   TESSALINE_FUZZ_SECONDS  time per target in seconds (default 30)
#   TESSALINE_FUZZ_JOBS     targets run at once (default: the number of cores)
#   TESSALINE_BUILD_DIR     build folder (default build-fuzz)
# A finding (crash, sanitizer report, failed check, leak, timeout, out of
# memory) fails the script; the log then shows the report and the input as a
# hex dump, and the input is kept in <build folder>/fuzz-findings/.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"

mode="run"
targets=()
for arg in "$@"; do
  case "$arg" in
    --build-only) mode="build" ;;
    --make-corpus) mode="corpus" ;;
    -*) echo "usage: $0 [--build-only|--make-corpus] [target ...]" >&2; exit 2 ;;
    *) targets+=("$arg") ;;
  esac
done

seconds="${TESSALINE_FUZZ_SECONDS:-30}"
jobs="${TESSALINE_FUZZ_JOBS:-$(nproc)}"
build="${TESSALINE_BUILD_DIR:-$root/build-fuzz}"
corpus="$root/tests/fuzz/corpus"

TESSALINE_EXTRA_PACKAGES="clang-14 libclang-rt-14-dev llvm-14" "$root/scripts/setup.sh"

export CCACHE_SLOPPINESS=time_macros
started=$SECONDS
# Only the core library and the fuzz programs: no tests, no benchmarks, no
# plug-in formats.
CC=clang-14 CXX=clang++-14 cmake -S "$root" -B "$build" -G Ninja \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTESSALINE_FUZZ=ON \
  -DBUILD_TESTING=OFF -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON >/dev/null
# Each sanitized, instrumented compile of JUCE's modules takes up to 2 GB.
cmake --build "$build" --parallel "$("$root/scripts/build-jobs.sh" 2097152)" --target tessaline_fuzz
echo "fuzz: build took $((SECONDS - started)) s"

if [ "$mode" = "build" ]; then exit 0; fi
if [ "$mode" = "corpus" ]; then
  "$build/fuzz/make_corpus" "$corpus"
  exit 0
fi

if [ ${#targets[@]} -eq 0 ]; then
  mapfile -t targets < <(grep -v '^$' "$build/fuzz/fuzz_targets.txt")
fi

symbolizer="$(command -v llvm-symbolizer-14 || command -v llvm-symbolizer || true)"
[ -n "$symbolizer" ] && export ASAN_SYMBOLIZER_PATH="$symbolizer"
export ASAN_OPTIONS="abort_on_error=1:detect_leaks=1:allocator_may_return_null=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$root/scripts/lsan.supp:print_suppressions=0"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# One run: its own copy of the seeds, its own HOME and temporary folder.
run_target() {
  local name="$1" dir="$work/$1"
  mkdir -p "$dir/corpus" "$dir/home" "$dir/tmp" "$dir/findings"
  if [ -d "$corpus/$name" ]; then
    cp -R "$corpus/$name/." "$dir/corpus/"
  else
    echo "fuzz: $name has no seed corpus in tests/fuzz/corpus/$name" >"$dir/log"
  fi
  local status=0
  (cd "$dir" && HOME="$dir/home" TMPDIR="$dir/tmp" "$build/fuzz/fuzz_$name" \
     -max_total_time="$seconds" -timeout=60 -rss_limit_mb=3072 -print_final_stats=1 \
     -artifact_prefix="$dir/findings/" "$dir/corpus" >>"$dir/log" 2>&1) || status=$?
  echo "$status" >"$dir/status"
}

started=$SECONDS
running=0
for name in "${targets[@]}"; do
  if [ ! -x "$build/fuzz/fuzz_$name" ]; then
    echo "fuzz: no target $name" >&2
    exit 2
  fi
  run_target "$name" &
  running=$((running + 1))
  if [ "$running" -ge "$jobs" ]; then
    wait -n || true
    running=$((running - 1))
  fi
done
wait

failed=0
summary=()
for name in "${targets[@]}"; do
  dir="$work/$name"
  status="$(cat "$dir/status" 2>/dev/null || echo 1)"
  execs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$dir/log" | tail -n 1)"
  [ -z "$execs" ] && execs="$(grep -o '^#[0-9]*' "$dir/log" | tail -n 1 | tr -d '#')"
  findings=("$dir"/findings/*)
  [ -e "${findings[0]}" ] || findings=()
  if [ "$status" -ne 0 ] || [ ${#findings[@]} -gt 0 ]; then
    failed=1
    summary+=("$name: ${execs:-?} execs, FAILED (exit $status)")
    echo "==== $name failed (exit $status); the end of its log:"
    tail -n 80 "$dir/log"
    mkdir -p "$build/fuzz-findings/$name"
    for f in "${findings[@]}"; do
      cp "$f" "$build/fuzz-findings/$name/"
      echo "==== $name: input $(basename "$f"), $(stat -c %s "$f") bytes (kept in $build/fuzz-findings/$name/):"
      od -A d -t x1 "$f"
    done
  else
    summary+=("$name: ${execs:-?} execs")
  fi
done

echo "fuzz: ran ${#targets[@]} targets for ${seconds} s each in $((SECONDS - started)) s"
printf '%s\n' "${summary[@]}"
exit "$failed"
