#!/usr/bin/env bash
# A headless Ardour session on the dummy backend adds the plug-in, saves,
# reloads it with its state, and saves again: the plug-in state Ardour keeps
# must be the same in both saves.
#   ardour_session.sh <Tessaline.vst3>
source "$(dirname "$0")/host_common.sh"
bundle="$1"
here="$(cd "$(dirname "$0")" && pwd)"

install_bundle "$bundle" "$HOME/.vst3"
ardour_scan -q "$HOME/.vst3/$(basename "$bundle")" || fail "the VST3 scanner failed"

session="$work/session"
export TESSALINE_SESSION_DIR="$session" TESSALINE_PARAMETER=10 TESSALINE_VALUE=0.75   # VCA 2 level
run_step() {
  local output
  output="$(TESSALINE_STEP="$1" timeout 300 ardour7-lua "$here/ardour_session.lua" 2>&1)" \
    || fail "ardour7-lua ($1) failed: $output"
  echo "$output"
  grep -q "TESSALINE-SESSION-$1-OK" <<<"$output" || fail "the $1 step did not finish"
}
run_step create
run_step reload

# The state chunk of the plug-in, as stored in a session file.
chunk_of() {
  sed -n '/<Processor[^>]*name="Tessaline"/,/<\/Processor>/p' "$1" \
    | sed -n 's/.*<chunk>\(.*\)<\/chunk>.*/\1/p'
}
first="$(chunk_of "$session/tessaline.ardour")"
again="$(chunk_of "$session/reloaded.ardour")"
[ -n "$first" ] || fail "the saved session holds no plug-in state"
echo "plug-in state: ${#first} characters of base64"
[ "$first" = "$again" ] || fail "the plug-in state changed through save and reload"
echo "PASS"
