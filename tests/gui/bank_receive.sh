#!/usr/bin/env bash
# A whole bank received through the bank view's MIDI menu, in the workbench:
# "Receive Program Bank " then "User Bank 2" opens the transfer overlay, whose
# bar moves while the simulated synthesizer answers program by program and
# which closes by itself after the last one; the grid then shows the received
# programs, and the plug-in's bank U2 holds exactly the synthesizer's.
set -euo pipefail
source "$(dirname "$0")/gui_common.sh"

# Answers 25 ms apart: the whole bank takes over three seconds, long enough to
# see the bar move.
start_workbench --answer-delay 25
find_editor
wait_for "$limit" "the about box to close by itself" pixel_near 8 8 999999

page_area=(10 300 40 200 141414)
grid=(205 80 300 400)
# The overlay's bar, at the middle of the editor: its right part shows the
# bar's background until near the end, its left part the fill once about a
# sixth of the bank is in. The overlay shades the whole editor, the bank
# view's margin with it.
bar_background=(600 423 70 8 777781 10)
bar_fill=(310 423 50 8 3FA8C8 20)

click_until 64 15 "bank view" covered "${page_area[@]}"
u1_grid="$(digest "${grid[@]}")"
click_until 117 123 "the grid to show bank U2" digest_is_not "${grid[@]}" "$u1_grid"
before="$(digest "${grid[@]}")"

click_for_menu 315 57
open_submenu iisii 0
choose_item iiiiiiii 1

wait_for "$limit" "transfer overlay" covered "${bar_background[@]}"
wait_for "$limit" "the overlay's bar to move" covered "${bar_fill[@]}"
wait_for "$limit" "the overlay to close after the last program" covered "${page_area[@]}"

# The grid refills with what arrived, and shows it again when bank U2 is chosen anew.
wait_for "$limit" "the grid to show the received bank" digest_is_not "${grid[@]}" "$before"
received="$(digest "${grid[@]}")"
click_until 117 87 "the grid to show bank U1" digest_is_not "${grid[@]}" "$received"
click_until 117 123 "the grid to show bank U2 as received" digest_is "${grid[@]}" "$received"

# Every program of the plug-in's bank U2 is the synthesizer's, byte for byte.
snapshot "$work/after.txt"
awk '$2 ~ /^U2:/ { key = $2; if ($1 == "synth") s[key] = $3 " " $4 " " $5 " " $6; else p[key] = $3 " " $4 " " $5 " " $6 }
     END { n = 0; for (k in s) { if (s[k] != p[k]) { print "differs: " k; exit 1 } n++ }
           if (n != 128) { print "only " n " programs"; exit 1 } }' "$work/after.txt" \
  || fail "bank U2 of the plug-in is not the synthesizer's"
grep -q "^plugin U2:128 [0-9a-f]* SYNTH U2 P128$" "$work/after.txt" || fail "the last program of U2 did not arrive"
echo "bank receive: U2 arrived whole and the grid shows it"
