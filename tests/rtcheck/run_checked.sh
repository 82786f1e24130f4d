#!/usr/bin/env bash
# Runs a host command with the real-time checker preloaded into every process
# it starts, then reads the checker's report: an allocation or free on the
# audio thread while the plug-in's block runs fails the check, a lock found
# held by another thread is listed with where it was taken, and a run in which
# the plug-in's audio path never ran under the checker fails too (the check
# would have seen nothing). The checker must also show that its stand-ins
# ran: allocation calls counted in the process and locks taken at once inside
# the checked scopes. A host whose own malloc or pthread_mutex_lock wins over
# the preloaded ones would otherwise report nothing and pass.
#   run_checked.sh <libtessaline_rtcheck.so> <report file> <command> [args...]
set -uo pipefail
checker="$1"
report="$2"
shift 2

[ -f "$checker" ] || { echo "FAIL: no checker at $checker" >&2; exit 1; }
rm -f "$report"
mkdir -p "$(dirname "$report")"

LD_PRELOAD="$checker${LD_PRELOAD:+:$LD_PRELOAD}" TESSALINE_RT_REPORT="$report" "$@"
status=$?

# Each frame as module+0xoffset, and what addr2line makes of it.
symbolise() {
  while IFS= read -r line; do
    if [[ "$line" =~ ^\ +#[0-9]+\ (.+)\+0x([0-9a-f]+)$ ]]; then
      module="${BASH_REMATCH[1]}"
      where=""
      [ -f "$module" ] && where="$(addr2line -f -C -i -e "$module" "0x${BASH_REMATCH[2]}" 2>/dev/null | paste -sd ' ' -)"
      echo "$line   $where"
    else
      echo "$line"
    fi
  done
}

if [ ! -s "$report" ]; then
  echo "FAIL: the checker wrote no report: the plug-in's audio path did not run under it" >&2
  exit 1
fi

sum() { sed -n "s/^rtcheck: summary .* $1=\([0-9]*\).*/\1/p" "$report" | awk '{ s += $1 } END { print s + 0 }'; }
longest() { sed -n "s/^rtcheck: summary .* $1=\([0-9]*\).*/\1/p" "$report" | awk '$1 > m { m = $1 } END { print m + 0 }'; }
starts="$(grep -c '^rtcheck: start' "$report")"
allocation_sites="$(grep -c '^rtcheck: \(allocation\|free\) ' "$report")"
lock_sites="$(grep -c '^rtcheck: contended-lock ' "$report")"

echo "rtcheck: $starts process(es) ran the plug-in's block under the checker;" \
     "$(sum scopes) checked scopes, $(sum allocations) allocations and $(sum frees) frees" \
     "at $allocation_sites site(s), $(sum contended) contended locks at $lock_sites site(s)" \
     "(longest wait $(longest longest-wait-us) us), $(sum uncontended) locks taken at once;" \
     "$(sum allocation-calls) allocation calls and $(sum lock-calls) lock calls seen in all"
# Each process's own counts, for the record.
sed -n 's/^rtcheck: summary \(.*\)$/rtcheck:   \1/p' "$report"
if [ "$allocation_sites" -gt 0 ] || [ "$lock_sites" -gt 0 ]; then
  grep -v '^rtcheck: \(start\|summary\)' "$report" | symbolise
fi

[ "$status" -eq 0 ] || { echo "FAIL: the host command failed ($status)" >&2; exit "$status"; }
[ "$starts" -gt 0 ] || { echo "FAIL: no process ran the plug-in's block under the checker" >&2; exit 1; }
[ "$allocation_sites" -eq 0 ] || { echo "FAIL: the audio thread allocated or freed while the block ran" >&2; exit 1; }
[ "$(sum allocation-calls)" -gt 0 ] || { echo "FAIL: the checker's allocation stand-ins never ran: the host's own allocator won, and no allocation could be seen" >&2; exit 1; }
[ "$(sum uncontended)" -gt 0 ] || { echo "FAIL: no lock was counted inside the checked scopes: the checker's lock stand-in did not run there, and no contended lock could be seen" >&2; exit 1; }
echo "PASS"
