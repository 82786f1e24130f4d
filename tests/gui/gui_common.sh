# Shared by the real-window checks, which run under xvfb-run with a display of
# their own. A check starts a real host process, waits for the editor to be
# painted, and acts on it with real X input events (xdotool), looking at the
# screen the way a musician does: every page is known by its pixels, every
# desktop window by the window list. Every wait polls with a limit.
# Needs PROBE (tessaline_gui_probe) in the environment.
# shellcheck source=../hosts/host_common.sh
source "$(dirname "${BASH_SOURCE[0]}")/../hosts/host_common.sh"
: "${PROBE:?the screen probe}"
: "${DISPLAY:?a display; run under xvfb-run}"
cd "$work"

# How long a page may take to be painted after the click that opens it; a
# loaded machine repaints the whole 1000x870 editor slowly.
limit=30
app_pid=""
ex=0
ey=0

# start_app NAME COMMAND...: starts a host process, its output in NAME.log.
start_app() {
  local name="$1"
  shift
  "$@" > "$work/$name.log" 2>&1 &
  app_pid=$!
  started_pids+=("$app_pid")
}

app_running() { [ -e "/proc/$app_pid" ] && [ "$(cut -d ' ' -f 3 "/proc/$app_pid/stat" 2>/dev/null)" != "Z" ]; }
app_ended() { ! app_running; }

locate_editor() {
  local at
  at="$("$PROBE" locate)" || return 1
  read -r ex ey <<< "$at"
}

# Waits until the editor's top bar is on the screen and notes its corner.
find_editor() { wait_for "$limit" "editor on the screen" locate_editor; }

# tap X Y: a left click at screen coordinates.
tap() { xdotool mousemove "$1" "$2" click 1; }

# tap_until X Y WHAT CHECK...: one tap, then the wait for what it does. A
# loaded machine may take seconds over a click (each settings file write is
# synced to the disk on the message thread), so a click is never repeated: a
# second one could undo a slow first.
tap_until() {
  local x="$1" y="$2" what="$3"
  shift 3
  # Shown with a failing check's output: what was clicked, and when.
  echo "$(date +%T.%N | cut -c1-12) tap $x $y for $what" >&2
  tap "$x" "$y"
  wait_for "$limit" "$what" "$@"
}
# click_until X Y WHAT CHECK...: the same at editor coordinates.
click_until() {
  local x="$1" y="$2"
  shift 2
  tap_until $((ex + x)) $((ey + y)) "$@"
}

# share X Y W H RRGGBB [TOLERANCE]: per cent of the editor rectangle in that colour.
share() { "$PROBE" share $((ex + $1)) $((ey + $2)) "$3" "$4" "$5" "${6:-8}"; }
# Mostly of that colour, or hardly at all.
covered() { [ "$(share "$@")" -ge 90 ]; }
clear_of() { [ "$(share "$@")" -le 10 ]; }
pixel_near() {   # pixel_near X Y RRGGBB: the editor pixel is that colour, within 6
  covered "$1" "$2" 1 1 "$3" 6
}

# The process's mapped windows: "ID X Y W H [menu]" per line.
windows() { "$PROBE" windows "$app_pid"; }
# window_sized W H: the id of the process's window of that size.
window_sized() { windows | awk -v w="$1" -v h="$2" '$4 == w && $5 == h && $6 == "" { print $1; exit }'; }
has_window() { [ -n "$(window_sized "$1" "$2")" ]; }
lacks_window() { [ -z "$(window_sized "$1" "$2")" ]; }
# The popup menus on the screen, newest last: "ID X Y W H menu".
menus() { windows | awk '$6 == "menu"'; }
menu_count() { menus | wc -l; }
menu_count_is() { [ "$(menu_count)" -eq "$1" ]; }

# The framework's popup menus ignore a release that comes less than 250 ms
# after the menu window was made; a click waits out that guard from the
# moment the menu was first seen.
menu_seen_ms=0
now_ms() { echo $(($(date +%s%N) / 1000000)); }
# wait_menus N: waits until N popup menus are up, and notes when.
wait_menus() {
  wait_for "$limit" "$1 popup menus" menu_count_is "$1"
  menu_seen_ms="$(now_ms)"
}
settle_menu() {
  local left=$((menu_seen_ms + 300 - $(now_ms)))
  [ "$left" -le 0 ] || sleep "0.$(printf '%03d' "$left")"
}

# click_for_menu X Y: a click that opens a popup menu, and the wait for it.
click_for_menu() {
  local before
  before="$(menu_count)"
  click_until "$1" "$2" "popup menu" menu_count_is $((before + 1))
  menu_seen_ms="$(now_ms)"
}

# point_at_item LAYOUT INDEX: rests the pointer on an entry of the newest popup
# menu, at item_x item_y, until the menu highlights it. LAYOUT has one letter
# per entry, i an item and s a separator; INDEX counts entries from 0. Items
# share the menu's height left after its 2-pixel border and the 10-pixel
# separators.
point_at_item() {
  local layout="$1" index="$2" line x y w h items separators item_h top i
  line="$(menus | tail -n 1)"
  [ -n "$line" ] || fail "no popup menu to choose from"
  read -r _ x y w h _ <<< "$line"
  items="${layout//s/}"
  separators="${layout//i/}"
  item_h=$(((h - 4 - 10 * ${#separators}) / ${#items}))
  top=$((y + 2))
  for ((i = 0; i < index; i++)); do
    if [ "${layout:i:1}" = s ]; then top=$((top + 10)); else top=$((top + item_h)); fi
  done
  item_x=$((x + w / 3))
  item_y=$((top + item_h / 2))
  item_edge=$((x + 4))
  xdotool mousemove "$item_x" "$item_y"
  wait_for "$limit" "menu item $index highlighted" highlighted "$item_edge" "$item_y"
}
highlighted() { [ "$("$PROBE" share "$1" "$2" 1 1 808080 6)" -ge 100 ]; }

# within LIMIT CHECK...: true once the check holds, false after LIMIT seconds.
within() {
  local deadline=$((SECONDS + $1))
  shift
  until "$@"; do
    [ "$SECONDS" -lt "$deadline" ] || return 1
    sleep 0.05
  done
}

# choose_item LAYOUT INDEX: clicks an item; every menu then goes.
# Now and then the framework's menu lets a click go by: the item highlighted
# and the menu still open half a minute later. A menu that is still up with
# the same item highlighted ten seconds on took nothing, so a second click
# there cannot undo the first.
choose_item() {
  point_at_item "$1" "$2"
  settle_menu
  echo "$(date +%T.%N | cut -c1-12) tap $item_x $item_y for the menus to close" >&2
  tap "$item_x" "$item_y"
  if ! within 10 menu_count_is 0 && highlighted "$item_edge" "$item_y"; then
    echo "$(date +%T.%N | cut -c1-12) tap $item_x $item_y again: the menu took no click" >&2
    tap "$item_x" "$item_y"
  fi
  wait_for "$limit" "the menus to close" menu_count_is 0
}

# open_submenu LAYOUT INDEX: an item with a submenu opens it while pointed at.
open_submenu() {
  local before
  before="$(menu_count)"
  point_at_item "$1" "$2"
  wait_menus $((before + 1))
}

no_windows() { [ -z "$(windows)" ]; }

# The workbench (WORKBENCH) with its memory listing in $work/memory.txt.
start_workbench() {
  start_app workbench "${WORKBENCH:?the workbench}" --memory "$work/memory.txt" "$@"
}

# snapshot FILE: asks the workbench for its memory listing and keeps it as FILE.
snapshot() {
  rm -f "$work/memory.txt"
  kill -USR1 "$app_pid"
  wait_for "$limit" "the workbench's memory listing" test -s "$work/memory.txt"
  mv "$work/memory.txt" "$1"
}

# digest X Y W H: a hash of the editor rectangle's pixels.
digest() { "$PROBE" digest $((ex + $1)) $((ey + $2)) "$3" "$4"; }
digest_is() { [ "$(digest "$1" "$2" "$3" "$4")" = "$5" ]; }
digest_is_not() { [ "$(digest "$1" "$2" "$3" "$4")" != "$5" ]; }

# Screenshots a check keeps to be looked at: in SHOTS when the test run names
# a folder, else in the check's own folder, which goes with it.
shots="${SHOTS:-$work/shots}"
mkdir -p "$shots"
# shot NAME [X Y W H]: the screen, or a rectangle of it, as NAME.png.
shot() { "$PROBE" grab "$shots/$1.png" "${@:2}"; }

# settled X Y W H: the digest of a screen rectangle once it has stayed the
# same for a second (of polls 50 ms apart), within the usual limit.
settled() {
  local last now since deadline=$((SECONDS + limit))
  last="$("$PROBE" digest "$@")"
  since="$(now_ms)"
  while [ $(($(now_ms) - since)) -lt 1000 ]; do
    [ "$SECONDS" -lt "$deadline" ] || fail "the screen at $* did not settle in ${limit} s"
    sleep 0.05
    now="$("$PROBE" digest "$@")"
    if [ "$now" != "$last" ]; then
      last="$now"
      since="$(now_ms)"
    fi
  done
  echo "$last"
}

# The popups on the screen: "X Y W H" of each popup menu of the process.
menu_areas() { menus | awk '{ print $2, $3, $4, $5 }'; }

# beneath_shows_page NAME AREA...: after a popup closed, with no input since
# the click or key that closed it, each "X Y W H" screen area it covered
# shows the page: once the area is still, it is what the process paints
# there when every one of its windows is asked to paint itself again. A
# closed popup left on the screen differs from that.
beneath_shows_page() {
  local name="$1" area i=0
  shift
  local -a before=()
  for area in "$@"; do
    # shellcheck disable=SC2086 # an area is four numbers
    before+=("$(settled $area)")
  done
  shot "$name-closed"
  "$PROBE" expose "$app_pid"
  for area in "$@"; do
    # shellcheck disable=SC2086
    if [ "$(settled $area)" != "${before[i]}" ]; then
      shot "$name-repainted"
      fail "$name: the area $area still showed the closed popup until the page was painted again (see $shots)"
    fi
    i=$((i + 1))
  done
}
