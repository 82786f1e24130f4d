#!/usr/bin/env bash
# The LV2 editor in a host that is not built on JUCE: jalv's GTK interface,
# which embeds the plug-in's X11 window through suil, as a client of a JACK
# dummy server of this run's own. BANKS opens the bank view, known by its
# pixels; the PRESETS menu closes and leaves the bank view beneath it; the
# window's close button, as a window manager sends it, ends jalv cleanly.
#   LV2_BUNDLE (Tessaline.lv2) and LV2_URI in the environment.
set -euo pipefail
source "$(dirname "$0")/gui_common.sh"
: "${LV2_BUNDLE:?the LV2 bundle}" "${LV2_URI:?the plug-in URI}"

install_bundle "$LV2_BUNDLE" "$HOME/.lv2"
export LV2_PATH="$HOME/.lv2"

export JACK_DEFAULT_SERVER="tessaline-$$"
export JACK_NO_AUDIO_RESERVATION=1
jackd -n "$JACK_DEFAULT_SERVER" --no-realtime -d dummy -r 48000 -p 256 > "$work/jackd.log" 2>&1 &
jackd_pid=$!
started_pids+=("$jackd_pid")
jack_running() {
  jack_lsp > /dev/null 2>&1 && return 0
  kill -0 "$jackd_pid" 2> /dev/null || fail "jackd ended: $(tail -n 3 "$work/jackd.log")"
  return 1
}
wait_for 20 "JACK server" jack_running

start_app jalv jalv.gtk3 --jack-name tessaline "$LV2_URI"
find_editor
grep -q "UI: *$LV2_URI:UI" "$work/jalv.log" || fail "jalv shows another interface: $(head -n 5 "$work/jalv.log")"
wait_for "$limit" "the about box to close by itself" pixel_near 8 8 999999
shot editor

page_area=(10 300 40 200 141414)
click_until 64 15 "bank view" covered "${page_area[@]}"
shot bank-view

# PRESETS: "Load Factory Presets from" and "Factory Bank 1", into user bank 1.
click_for_menu 393 57
open_submenu i 0
mapfile -t covered_areas < <(menu_areas)
choose_item iiii 0
beneath_shows_page presets "${covered_areas[@]}"
echo "jalv: the LV2 editor shows the bank view, and the PRESETS menu left it behind"

# The window that holds the editor, closed as a window manager's close
# button closes it: jalv ends by itself, with status 0.
host_window="$(windows | awk -v x="$ex" -v y="$ey" '$6 == "" && $2 <= x && $3 <= y && $2 + $4 >= x + 1000 && $3 + $5 >= y + 870 { print $1; exit }')"
[ -n "$host_window" ] || fail "no window of jalv holds the editor at $ex,$ey"
"$PROBE" close "$host_window"
wait_for "$limit" "jalv to end" app_ended
status=0
wait "$app_pid" || status=$?
started_pids=("$jackd_pid")
[ "$status" -eq 0 ] || fail "jalv ended with status $status: $(tail -n 5 "$work/jalv.log")"
echo "jalv: closed cleanly"
