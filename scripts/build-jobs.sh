#!/usr/bin/env bash
# Prints how many compile jobs to run at once: one per core, and no more than
# the available memory holds at the given kilobytes per job.
#   scripts/build-jobs.sh <kB per job>
set -euo pipefail
per_job_kb="${1:?usage: $0 <kB per job>}"
cores="$(nproc)"
available="$(sed -n 's/^MemAvailable: *\([0-9]*\) kB/\1/p' /proc/meminfo)"
by_memory=$(( ${available:-0} / per_job_kb ))
[ "$by_memory" -lt 1 ] && by_memory=1
if [ "$by_memory" -lt "$cores" ]; then echo "$by_memory"; else echo "$cores"; fi
