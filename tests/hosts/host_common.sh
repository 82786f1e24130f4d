# Shared by the real-host checks: each runs in its own temporary folder with
# HOME pointed into it, so no host reads or writes the user's own settings,
# plug-in folders or caches, and everything it started is stopped at the end.
set -euo pipefail

work="$(mktemp -d "${TMPDIR:-/tmp}/tessaline-host-XXXXXX")"
export HOME="$work/home"
mkdir -p "$HOME"
started_pids=()

# stop_one PID: asks a started process to end and reaps it; one that has not
# ended after ten seconds is killed.
stop_one() {
  local pid="$1" deadline=$((SECONDS + 10))
  kill "$pid" 2>/dev/null || true
  while [ -e "/proc/$pid" ] && [ "$(cut -d ' ' -f 3 "/proc/$pid/stat" 2>/dev/null)" != "Z" ]; do
    if [ "$SECONDS" -ge "$deadline" ]; then
      kill -KILL "$pid" 2>/dev/null || true
      break
    fi
    sleep 0.05
  done
  wait "$pid" 2>/dev/null || true
}

# Stops what this check started, one at a time and last started first, so
# that each JACK client closes while its server still runs.
stop_started() {
  local i
  for ((i = ${#started_pids[@]} - 1; i >= 0; i--)); do
    stop_one "${started_pids[i]}"
  done
  started_pids=()
}

finish() {
  stop_started
  rm -rf "$work"
}
trap finish EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# wait_for SECONDS WHAT COMMAND... : polls COMMAND until it succeeds, failing
# after SECONDS.
wait_for() {
  local limit="$1" what="$2"
  shift 2
  local deadline=$((SECONDS + limit))
  until "$@"; do
    [ "$SECONDS" -lt "$deadline" ] || fail "no $what after ${limit} s"
    sleep 0.05
  done
}

# install_bundle BUNDLE FOLDER: copies a plug-in bundle as an installer would.
# Hosts that cache what they scanned trust the cache only when it is newer
# than the module, so the copy keeps a modification time in the past.
install_bundle() {
  mkdir -p "$2"
  cp -R "$1" "$2/"
  find "$2/$(basename "$1")" -exec touch -d '-1 hour' {} +
}

ardour_libs=/usr/lib/ardour7

# Ardour's VST3 scanner, as Ardour runs it before a session may use a plug-in.
ardour_scan() {
  LD_LIBRARY_PATH="$ardour_libs" "$ardour_libs/ardour-vst3-scanner" "$@"
}
