#!/usr/bin/env bash
# The write page over the bank view through a resize, in the workbench:
# BANKS, WRITE, then a drag of the editor's resize corner. The write page must
# still be what the screen shows, its CANCEL where the new layout puts it
# must close it, and BANKS must then close the bank view.
set -euo pipefail
source "$(dirname "$0")/gui_common.sh"

start_workbench
find_editor
wait_for "$limit" "the about box to close by itself" pixel_near 8 8 999999

page_area=(10 300 40 200 141414)
# Where the bank view has its FILE, MIDI and PRESETS buttons the write page
# has the top of its program display; neither moves with the editor's size.
top_strip=(202 44 240 30)

click_until 64 15 "bank view" covered "${page_area[@]}"
bank_view="$(settled $((ex + 202)) $((ey + 44)) 240 30)"
click_until 352 15 "write page over the bank view" digest_is_not "${top_strip[@]}" "$bank_view"
write_page="$(settled $((ex + 202)) $((ey + 44)) 240 30)"
shot write-page-before-resize

# The editor's window, found by the editor's corner, and its size.
editor_window() { windows | awk -v x="$ex" -v y="$ey" '$2 <= x && $3 <= y && $2 + $4 >= x + 454 && $3 + $5 >= y + 330 && $6 == "" { print $4, $5; exit }'; }
read -r ww wh <<< "$(editor_window)"
[ -n "$ww" ] || fail "no window holds the editor"

# The resize corner is the editor's bottom-right 16 pixels; the drag takes
# the editor to 970 x 830.
dx=30 dy=40
cx=$((ex + 992)) cy=$((ey + 862))
echo "$(date +%T.%N | cut -c1-12) drag the corner from $cx $cy by -$dx -$dy" >&2
xdotool mousemove "$cx" "$cy" mousedown 1
xdotool mousemove $((cx - 10)) $((cy - 10)) mousemove $((cx - 20)) $((cy - 25)) mousemove $((cx - dx)) $((cy - dy))
xdotool mouseup 1
resized() { [ "$(editor_window)" = "$((ww - dx)) $((wh - dy))" ]; }
wait_for "$limit" "the editor resized by its corner" resized
wait_for "$limit" "the write page on the screen after the resize" digest_is "${top_strip[@]}" "$write_page"
# The page fills the editor below the top bar.
covered 10 300 40 $((830 - 300 - 40)) 141414 || fail "the write page does not cover the resized editor"
shot write-page-after-resize

# In an editor 830 high the page's grid has 15 rows, CANCEL at y 738.
click_until 617 747 "CANCEL to close the write page" digest_is "${top_strip[@]}" "$bank_view"
click_until 64 15 "BANKS to close the bank view" clear_of "${page_area[@]}"

# Over the editing panel: WRITE, and the corner dragged back to 1000 x 870.
# The keyboard, which the layout brings up under the editing panel, must not
# come over the page's CANCEL.
click_until 352 15 "write page over the editing panel" covered "${page_area[@]}"
cx=$((ex + 962)) cy=$((ey + 822))
echo "$(date +%T.%N | cut -c1-12) drag the corner from $cx $cy by $dx $dy" >&2
xdotool mousemove "$cx" "$cy" mousedown 1
xdotool mousemove $((cx + 10)) $((cy + 10)) mousemove $((cx + 20)) $((cy + 25)) mousemove $((cx + dx)) $((cy + dy))
xdotool mouseup 1
restored() { [ "$(editor_window)" = "$ww $wh" ]; }
wait_for "$limit" "the editor resized back by its corner" restored
shot write-page-after-second-resize
click_until 617 793 "CANCEL to close the write page over the editing panel" clear_of "${page_area[@]}"
echo "write page resize: the page stayed in front, CANCEL and BANKS closed both pages"
