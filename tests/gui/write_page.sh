#!/usr/bin/env bash
# A program written through the write page, in the workbench: WRITE opens the
# page, BANK U3 and a row choose the slot, the name zone's rename box takes a
# typed name, and the page's WRITE stores the edit buffer there under that
# name; the simulated synthesizer's memory then holds it in that slot and
# nowhere else, the same bytes as the plug-in's bank store.
set -euo pipefail
source "$(dirname "$0")/gui_common.sh"

start_workbench
find_editor
wait_for "$limit" "the about box to close by itself" pixel_near 8 8 999999
snapshot "$work/before.txt"

page_area=(10 300 40 200 141414)
grid=(205 104 300 300)
display=(202 30 240 62)

click_until 352 15 "write page" covered "${page_area[@]}"
u1_grid="$(digest "${grid[@]}")"
click_until 122 189 "the slot grid to show bank U3" digest_is_not "${grid[@]}" "$u1_grid"

# The fourth row is U3 P4; the display then names it.
number="$(digest "${display[@]}")"
click_until 302 263 "the display to show the chosen slot" digest_is_not "${display[@]}" "$number"

# The name zone opens the rename box, its OK button where the display shows
# the end of its category line, with the name selected for typing.
ok_button=(404 66 50 18)
closed="$(digest "${ok_button[@]}")"
click_until 260 60 "the rename box" digest_is_not "${ok_button[@]}" "$closed"
xdotool key ctrl+a
xdotool type --delay 10 "WB WRITE ONE"
click_until 429 75 "the rename box to close" digest_is "${ok_button[@]}" "$closed"

click_until 617 829 "the write page to close" clear_of "${page_area[@]}"

# Only U3 P4 changed on the synthesizer, to the written program, and the
# plug-in's bank store holds the same bytes.
written() { snapshot "$work/after.txt"; grep -q "^synth U3:004 [0-9a-f]* WB WRITE ONE$" "$work/after.txt"; }
wait_for "$limit" "the program to reach U3 P4 of the synthesizer" written
changed="$(diff <(grep '^synth' "$work/before.txt") <(grep '^synth' "$work/after.txt") | grep -c '^>' || true)"
[ "$changed" -eq 1 ] || fail "$changed slots of the synthesizer changed, not one"
synth="$(awk '$1 == "synth" && $2 == "U3:004" { print $3 }' "$work/after.txt")"
plugin="$(awk '$1 == "plugin" && $2 == "U3:004" { print $3 }' "$work/after.txt")"
[ "$synth" = "$plugin" ] || fail "the synthesizer's U3 P4 ($synth) is not the plug-in's ($plugin)"
echo "write page: the program reached U3 P4 and nothing else changed"
