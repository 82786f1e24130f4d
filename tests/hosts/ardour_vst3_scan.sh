#!/usr/bin/env bash
# Ardour's VST3 scanner loads the installed bundle and lists what it offers.
#   ardour_vst3_scan.sh <Tessaline.vst3>
source "$(dirname "$0")/host_common.sh"
bundle="$1"

install_bundle "$bundle" "$HOME/.vst3"
output="$(ardour_scan -v "$HOME/.vst3/$(basename "$bundle")" 2>&1)" || fail "scanner failed: $output"
echo "$output"
grep -q "Found Plugin: Tessaline" <<<"$output" || fail "the scanner did not find the plug-in"

shopt -s nullglob
caches=("$HOME"/.cache/ardour7/vst/*.v3i)
[ ${#caches[@]} -eq 1 ] || fail "expected one scan cache, found ${#caches[@]}"
info="$(grep '<VST3Info' "${caches[0]}")" || fail "no plug-in in the scan cache"
echo "$info"
for expected in 'name="Tessaline"' 'vendor="Corvane"' 'version="1.2.2"' \
                'category="Instrument' 'n_inputs="2"' 'n_outputs="2"' \
                'n_midi_inputs="1"' 'n_midi_outputs="1"'; do
  grep -qF "$expected" <<<"$info" || fail "scan cache lacks $expected"
done
echo "PASS"
