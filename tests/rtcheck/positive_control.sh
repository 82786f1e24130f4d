#!/usr/bin/env bash
# The checker proves it is live: a marked call that allocates on purpose must
# fail a checked run, with the allocation in the report; and a program whose
# own malloc and pthread_mutex_lock win over the checker's must fail it too,
# since the checker then saw nothing.
#   positive_control.sh <libtessaline_rtcheck.so> <control> <control with its own allocator> <report folder>
set -uo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
checker="$1"
control="$2"
own_allocator="$3"
reports="$4"

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# run NAME PROGRAM: the checked run's output; its status must say it failed.
run() {
  local output status
  output="$(timeout 60 bash "$here/run_checked.sh" "$checker" "$reports/$1.txt" "$2" 2>&1)"
  status=$?
  echo "$output" >&2
  [ "$status" -ne 0 ] || fail "the checked run of $1 passed"
  [ "$status" -ne 124 ] || fail "the checked run of $1 did not end"
  printf '%s\n' "$output"
}

allocating="$(run control "$control")" || exit 1
grep -q "FAIL: the audio thread allocated" <<<"$allocating" || fail "the control's allocation did not fail the run"
grep -q "^rtcheck: allocation pid=[0-9]* scope=positiveControl " "$reports/control.txt" \
  || fail "the report holds no allocation in the marked call"
grep -qE "^rtcheck: summary .* uncontended=[1-9][0-9]* .* allocation-calls=[1-9]" "$reports/control.txt" \
  || fail "the control's report does not show the checker's stand-ins running"
echo "control: the marked call's allocation failed the checked run"

unseen="$(run own-allocator "$own_allocator")" || exit 1
grep -q "FAIL: the checker's allocation stand-ins never ran" <<<"$unseen" \
  || fail "a program with its own allocator was not failed for hiding it from the checker"
echo "control: a program whose own allocator hides it from the checker failed the checked run"
echo "PASS"
