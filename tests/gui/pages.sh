#!/usr/bin/env bash
# A musician's walk through the editor's pages and windows in a real host:
# HOST=standalone runs the Standalone the project builds (STANDALONE), HOST=vst3
# the built VST3 (VST3_BUNDLE) in JUCE's VST3 host (VST3_HOST). Every step is
# a real click; each page is known by its pixels, each window by the window
# list, and closing the editor must leave no window of the plug-in behind.
set -euo pipefail
source "$(dirname "$0")/gui_common.sh"

case "${HOST:-}" in
  standalone) start_app standalone "${STANDALONE:?}" ;;
  vst3) start_app vst3 "${VST3_HOST:?}" "${VST3_BUNDLE:?}" ;;
  *) fail "HOST must be standalone or vst3" ;;
esac

find_editor
main_window="$(windows | awk -v x="$ex" -v y="$ey" '$2 <= x && $3 <= y && $2 + $4 >= x + 1000 && $3 + $5 >= y + 870 { print $1; exit }')"
[ -n "$main_window" ] || fail "no window holds the editor at $ex,$ey"

# The first editor of an instance shades itself with the about box, which goes
# by itself; the menu button's bars then show unshaded.
wait_for "$limit" "the about box to close by itself" pixel_near 8 8 999999

# Areas that only a page covers with its own colour: the bank view's and the
# write page's 0x141414 in the left margin below the top bar, where the
# editing panel shows its group panels; the set-up page's input port box,
# where the editing panel shows its program display.
page_area=(10 300 40 200 141414)
setup_port=(200 76 50 12 282626)

# BANKS opens the bank view and closes it again.
click_until 64 15 "bank view" covered "${page_area[@]}"
click_until 64 15 "editing panel after BANKS" clear_of "${page_area[@]}"

# MIDI opens the set-up page, which covers the top bar; its OK closes it.
click_until 208 15 "MIDI set-up page" covered "${setup_port[@]}"
click_until 696 249 "set-up page closed by OK" clear_of "${setup_port[@]}"

# WRITE opens the write page over the editing panel and closes it again.
click_until 352 15 "write page" covered "${page_area[@]}"
click_until 352 15 "editing panel after WRITE" clear_of "${page_area[@]}"

# The file menu's "About" shades the editor with the about box; a click closes it.
click_for_menu 112 15
choose_item iisisi 5
wait_for "$limit" "about box" pixel_near 8 8 5C5C5C
click_until 500 500 "about box closed by a click" pixel_near 8 8 999999

# A sequencer EDIT label opens the sequencer window; its cross closes it, and
# layer B's label opens it again. (It then covers most of the editor.)
click_until 845 76 "sequencer window of layer A" has_window 1024 716
sequencer="$(window_sized 1024 716)"
read -r _ sx sy _ <<< "$(windows | awk -v id="$sequencer" '$1 == id')"
tap_until $((sx + 10)) $((sy + 12)) "sequencer window closed by its cross" lacks_window 1024 716
click_until 845 408 "sequencer window of layer B" has_window 1024 716

# The file menu's "Preset Manager / Librarian" opens the librarian window; its
# close cross hides it, and the menu button brings it back.
click_for_menu 112 15
choose_item iisisi 3
wait_for "$limit" "librarian window" has_window 1000 620
librarian="$(window_sized 1000 620)"
read -r _ lx ly _ <<< "$(windows | awk -v id="$librarian" '$1 == id')"
tap_until $((lx + 10)) $((ly + 12)) "librarian window closed by its cross" lacks_window 1000 620
click_until 18 18 "librarian window from the menu button" has_window 1000 620

# Closing the editor, with the librarian and sequencer windows open, takes
# every window of the plug-in with it: the Standalone ends, the VST3 host
# stays without a window.
read -r _ mx my mw _ <<< "$(windows | awk -v id="$main_window" '$1 == id')"
case "$HOST" in
  standalone)
    tap_until $((mx + mw - 14)) $((my + 13)) "the Standalone to end" app_ended
    status=0
    wait "$app_pid" || status=$?
    started_pids=()
    [ "$status" -eq 0 ] || fail "the Standalone ended with status $status"
    ;;
  vst3)
    tap_until $((mx + mw - 14)) $((my + 13)) "the editor to close" grep -q "editor closed" "$work/vst3.log"
    wait_for "$limit" "every window of the plug-in to go" no_windows
    app_running || fail "the host ended with the editor"
    ;;
esac
echo "pages: every page and window opened and closed in the $HOST"
