#!/usr/bin/env bash
# Popups that close leave the page beneath them, in the workbench: the write
# page's category menu, the bank view's PRESETS menu, the confirmation before
# a bank is transmitted over a factory bank, the bank view's FILE menu (under
# the file dialog it opens) and the file dialog. Each closes on the last input
# event it gets, the release of the click on an item or button, and with no
# input after that the screen where it stood shows the page again, as the
# editor paints it.
set -euo pipefail
source "$(dirname "$0")/gui_common.sh"

start_workbench
find_editor
wait_for "$limit" "the about box to close by itself" pixel_near 8 8 999999
page_area=(10 300 40 200 141414)

# The write page's category menu: the category zone of the page's program
# display opens it below the display; a category chosen closes it.
click_until 352 15 "write page" covered "${page_area[@]}"
click_for_menu 300 78
mapfile -t covered_areas < <(menu_areas)
choose_item "$(printf 'i%.0s' {1..26})" 4
beneath_shows_page write-page-category "${covered_areas[@]}"
click_until 352 15 "editing panel after WRITE" clear_of "${page_area[@]}"
echo "popups: the write page's category menu left the page behind"

# PRESETS: "Load Factory Presets from" and "Factory Bank 1", into user bank 1.
click_until 64 15 "bank view" covered "${page_area[@]}"
click_for_menu 393 57
open_submenu i 0
mapfile -t covered_areas < <(menu_areas)
choose_item iiii 0
beneath_shows_page presets "${covered_areas[@]}"
echo "popups: the PRESETS menu left the bank view behind"

# MIDI: "Transmit User Bank 1 to:" and "Factory Bank 1" asks first; its
# Cancel sends nothing.
click_for_menu 315 57
open_submenu iisii 3
mapfile -t covered_areas < <(menu_areas)
transmit_menu="$(menus | awk 'NR == 1 { print $1 }')"
confirmation_up() { menu_count_is 1 && [ "$(menus | awk '{ print $1 }')" != "$transmit_menu" ]; }
point_at_item iiiiiiii 4
settle_menu
tap_until "$item_x" "$item_y" "the confirmation" confirmation_up
menu_seen_ms="$(now_ms)"
mapfile -t -O "${#covered_areas[@]}" covered_areas < <(menu_areas)
choose_item iii 2
beneath_shows_page factory-transmit-confirmation "${covered_areas[@]}"
echo "popups: the factory-transmit confirmation left the bank view behind"

# FILE: "Load Program Bank To Bank 1" opens the file dialog in a window of its
# own, over the editor where the menu was; its Cancel button, left of Open
# at the dialog's bottom right, closes it.
editor_windows="$(windows | grep -vc ' menu$' || true)"
dialog_up() { [ "$(windows | grep -vc ' menu$' || true)" -gt "$editor_windows" ]; }
dialog_gone() { ! dialog_up; }
click_for_menu 237 57
mapfile -t covered_areas < <(menu_areas)
choose_item iiiisiiii 0
wait_for "$limit" "the file dialog" dialog_up
read -r _ dx dy dw dh <<< "$(windows | grep -v ' menu$' | tail -n 1)"
beneath_shows_page file-menu "${covered_areas[@]}"
shot file-dialog
tap_until $((dx + dw - 150)) $((dy + dh - 24)) "the file dialog to close" dialog_gone
beneath_shows_page file-dialog "$dx $dy $dw $dh" "${covered_areas[@]}"
echo "popups: the FILE menu and the file dialog left the bank view behind"
