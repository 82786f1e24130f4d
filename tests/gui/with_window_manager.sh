#!/usr/bin/env bash
# Runs a real-window check as a musician has the editor: under a window
# manager (openbox, as Debian has it) on the same kind of display, which
# frames, places, focuses and stacks the windows.
#   with_window_manager.sh SCRIPT
# Needs PROBE (tessaline_gui_probe) and DISPLAY.
set -euo pipefail
: "${PROBE:?the screen probe}"
: "${DISPLAY:?a display; run under xvfb-run}"
script="$1"

# The window manager reads and writes nothing of the user's.
wm_home="$(mktemp -d "${TMPDIR:-/tmp}/tessaline-wm-XXXXXX")"
HOME="$wm_home" openbox --sm-disable > "$wm_home/openbox.log" 2>&1 &
wm_pid=$!
finish() {
  kill "$wm_pid" 2> /dev/null || true
  wait "$wm_pid" 2> /dev/null || true
  rm -rf "$wm_home"
}
trap finish EXIT

# The check starts once the window manager has taken the display.
deadline=$((SECONDS + 20))
until name="$("$PROBE" wm 2> /dev/null)"; do
  if ! kill -0 "$wm_pid" 2> /dev/null || [ "$SECONDS" -ge "$deadline" ]; then
    echo "FAIL: no window manager on $DISPLAY: $(tail -n 3 "$wm_home/openbox.log")" >&2
    exit 1
  fi
  sleep 0.05
done
echo "window manager: $name"

status=0
bash "$script" || status=$?
exit "$status"
