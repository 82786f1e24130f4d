#!/usr/bin/env bash
# Writes a PNG screenshot of the editor and of each of its pages and windows,
# taken under Xvfb in the workbench (the editor with the simulated
# synthesizer), for review:
#   editor.png, bank-view.png, transfer-overlay.png, factory-paste-question.png,
#   write-page.png, write-page-slot.png, write-page-resized.png, midi-setup.png,
#   about-box.png, librarian-preset-bank.png, librarian-library.png,
#   sequencer.png, sequencer-large.png
#   scripts/screens.sh [FOLDER]     into FOLDER (default: the build folder)
# Environment: TESSALINE_BUILD_DIR (build folder, default build/); the
# workbench and the screen probe are built there first.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${TESSALINE_BUILD_DIR:-$root/build}"

if [ -z "${TESSALINE_SCREENS_INNER:-}" ]; then
  out="${1:-$build}"
  mkdir -p "$out"
  out="$(cd "$out" && pwd)"
  "$root/scripts/setup.sh"
  export CCACHE_SLOPPINESS=time_macros
  [ -f "$build/CMakeCache.txt" ] || cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo > /dev/null
  cmake --build "$build" --target tessaline_workbench tessaline_gui_probe
  # A display of its own, of the size the editor and its windows need.
  TESSALINE_SCREENS_INNER=1 PROBE="$build/tests/gui/tessaline_gui_probe" \
    WORKBENCH="$build/tests/workbench/tessaline_workbench" \
    exec xvfb-run -a -s "-screen 0 1920x1080x24" bash "$0" "$out"
fi

out="$1"
source "$root/tests/gui/gui_common.sh"

# grab NAME [X Y W H]: the editor, or an editor rectangle, as NAME.png.
grab() {
  if [ $# -eq 1 ]; then set -- "$1" 0 0 1000 870; fi
  "$PROBE" grab "$out/$1.png" $((ex + $2)) $((ey + $3)) "$4" "$5"
  echo "wrote $out/$1.png"
}
# grab_window NAME W H: the plug-in's desktop window of that size.
grab_window() {
  local x y
  read -r _ x y _ <<< "$(windows | awk -v id="$(window_sized "$2" "$3")" '$1 == id')"
  "$PROBE" grab "$out/$1.png" "$x" "$y" "$2" "$3"
  echo "wrote $out/$1.png"
}

page_area=(10 300 40 200 141414)
setup_port=(200 76 50 12 282626)
bar_fill=(310 423 50 8 3FA8C8 20)

# Slow answers, so the transfer overlay can be caught with its bar under way.
start_workbench --answer-delay 40
find_editor
wait_for "$limit" "the about box to close by itself" pixel_near 8 8 999999
grab editor

click_until 64 15 "bank view" covered "${page_area[@]}"
grid="$(digest 205 80 300 400)"
click_until 117 123 "the grid to show bank U2" digest_is_not 205 80 300 400 "$grid"
grab bank-view

click_for_menu 315 57
open_submenu iisii 0
choose_item iiiiiiii 1
wait_for "$limit" "the overlay's bar to move" covered "${bar_fill[@]}"
grab transfer-overlay
wait_for "$limit" "the overlay to close" covered "${page_area[@]}"

# The question before a paste over a factory program: U2 P1 copied by its
# row menu, BANK F1, then "Paste" in the row menu of F1 P2. Cancel leaves it.
right_click_for_menu() {
  local before
  before="$(menu_count)"
  xdotool mousemove $((ex + $1)) $((ey + $2)) click 3
  wait_menus $((before + 1))
}
right_click_for_menu 300 100
choose_item iisii 0
grid="$(digest 205 80 300 400)"
click_until 117 231 "the grid to show bank F1" digest_is_not 205 80 300 400 "$grid"
right_click_for_menu 300 147
point_at_item iisii 1
settle_menu
row_menu="$(menus | awk 'NR == 1 { print $1 }')"
question_up() { menu_count_is 1 && [ "$(menus | awk '{ print $1 }')" != "$row_menu" ]; }
tap_until "$item_x" "$item_y" "the question before the paste" question_up
menu_seen_ms="$(now_ms)"
settled "$ex" "$ey" 1000 870 > /dev/null
grab factory-paste-question
choose_item iii 2
click_until 117 87 "the grid to show bank U1" digest_is_not 205 80 300 400 "$(digest 205 80 300 400)"
click_until 64 15 "editing panel" clear_of "${page_area[@]}"

click_until 352 15 "write page" covered "${page_area[@]}"
grab write-page
# BANK U3, then the slot of P14: the display names the slot chosen.
grid="$(digest 205 104 300 400)"
click_until 122 189 "the write page's grid to show bank U3" digest_is_not 205 104 300 400 "$grid"
number="$(digest 210 32 110 16)"
click_until 300 710 "the write page's display to name the slot" digest_is_not 210 32 110 16 "$number"
grab write-page-slot
click_until 352 15 "editing panel" clear_of "${page_area[@]}"

# The write page over the bank view after a drag of the resize corner to
# 970 x 830, then CANCEL, BANKS and the corner dragged back.
drag_corner() {
  local x=$((ex + $1)) y=$((ey + $2))
  xdotool mousemove "$x" "$y" mousedown 1
  xdotool mousemove $((x + $3 / 2)) $((y + $4 / 2)) mousemove $((x + $3)) $((y + $4))
  xdotool mouseup 1
}
editor_window() { windows | awk -v x="$ex" -v y="$ey" '$2 <= x && $3 <= y && $2 + $4 >= x + 454 && $3 + $5 >= y + 330 && $6 == "" { print $4, $5; exit }'; }
read -r ww wh <<< "$(editor_window)"
sized() { [ "$(editor_window)" = "$1 $2" ]; }
top_strip=(202 44 240 30)
click_until 64 15 "bank view" covered "${page_area[@]}"
bank_view="$(digest "${top_strip[@]}")"
click_until 352 15 "write page over the bank view" digest_is_not "${top_strip[@]}" "$bank_view"
write_page="$(digest "${top_strip[@]}")"
drag_corner 992 862 -30 -40
wait_for "$limit" "the editor resized" sized $((ww - 30)) $((wh - 40))
wait_for "$limit" "the write page after the resize" digest_is "${top_strip[@]}" "$write_page"
settled "$ex" "$ey" 970 830 > /dev/null
grab write-page-resized 0 0 970 830
click_until 617 747 "the write page closed" digest_is_not "${top_strip[@]}" "$write_page"
click_until 64 15 "editing panel" clear_of "${page_area[@]}"
drag_corner 962 822 30 40
wait_for "$limit" "the editor back at its size" sized "$ww" "$wh"

click_until 208 15 "MIDI set-up page" covered "${setup_port[@]}"
grab midi-setup
click_until 696 249 "set-up page closed" clear_of "${setup_port[@]}"

click_for_menu 112 15
choose_item iisisi 5
wait_for "$limit" "about box" pixel_near 8 8 5C5C5C
grab about-box
click_until 500 500 "about box closed" pixel_near 8 8 999999

click_until 18 18 "librarian window" has_window 1000 620
grab_window librarian-preset-bank 1000 620
read -r _ lx ly _ <<< "$(windows | awk -v id="$(window_sized 1000 620)" '$1 == id')"
tabs="$("$PROBE" digest "$lx" "$((ly + 60))" 1000 500)"
library_shown() { [ "$("$PROBE" digest "$lx" $((ly + 60)) 1000 500)" != "$tabs" ]; }
tap_until $((lx + 180)) $((ly + 40)) "the LIBRARY page" library_shown
grab_window librarian-library 1000 620
tap_until $((lx + 10)) $((ly + 12)) "librarian window closed" lacks_window 1000 620

click_until 845 76 "sequencer window" has_window 1024 716
grab_window sequencer 1024 716

# The large view of the first track, by its EDIT button.
read -r _ sx sy _ <<< "$(windows | awk -v id="$(window_sized 1024 716)" '$1 == id')"
# The enlarged track's empty thumbnail slot is dark grey.
large_shown() { [ "$("$PROBE" share $((sx + 235)) $((sy + 85)) 100 40 2E3236 6)" -ge 90 ]; }
tap_until $((sx + 98)) $((sy + 151)) "the sequencer's large view" large_shown
grab_window sequencer-large 1024 716
