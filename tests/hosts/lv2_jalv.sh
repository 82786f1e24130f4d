#!/usr/bin/env bash
# The LV2 bundle in hosts that are not built on JUCE: lv2info reads its
# metadata, and jalv runs it as a client of a JACK dummy server while a MIDI
# stream flows into it.
#   lv2_jalv.sh <Tessaline.lv2> <plug-in URI>
source "$(dirname "$0")/host_common.sh"
bundle="$1"
uri="$2"

install_bundle "$bundle" "$HOME/.lv2"
export LV2_PATH="$HOME/.lv2"

# ---- Metadata, as a host reads it.
info="$(lv2info "$uri" 2>&1)" || fail "lv2info does not know $uri: $info"
grep -qE '^\s+Name:\s+Tessaline$' <<<"$info" || fail "lv2info shows another name"
grep -qE '^\s+Author:\s+Corvane$' <<<"$info" || fail "lv2info shows another author"
presets="$(sed -n '/^\s*Presets:/,/^\s*Port 0:/p' <<<"$info" | grep -cvE 'Presets:|Port 0:|^\s*$')"
[ "$presets" -eq 128 ] || fail "lv2info lists $presets presets, not 128"
port_of() {  # port_of SYMBOL: the lines of that port in lv2info's listing
  awk -v sym="$1" '/^\tPort [0-9]+:/ { block = "" } { block = block $0 "\n" }
    /Symbol:/ && $2 == sym { found = 1 } found && /^$/ { printf "%s", block; exit }' <<<"$info"
}
port_of in | grep -q 'InputPort' || fail "no MIDI input port"
port_of in | grep -q 'AtomPort' || fail "the input port is not an event port"
port_of out | grep -q 'OutputPort' || fail "no MIDI output port"

# Each host parameter needs a URI of its own, or a host automates the wrong one.
ttl="$HOME/.lv2/$(basename "$bundle")/dsp.ttl"
params="$(grep -B1 -E '^\s+a lv2:Parameter ;' "$ttl" | grep -E '^plug:' | sort)"
count="$(grep -c . <<<"$params")"
distinct="$(uniq <<<"$params" | grep -c .)"
[ "$count" -eq 417 ] || fail "the bundle declares $count parameters, not 417"
[ "$distinct" -eq 417 ] || fail "417 parameters share $distinct URIs: $(uniq -d <<<"$params" | head -n 5 | tr '\n' ' ')"
grep -qE "midi:MidiEvent" "$ttl" || fail "the bundle declares no MIDI events"
echo "lv2info: Tessaline by Corvane, 128 presets, MIDI in and out, 417 parameters"

# ---- jalv on a JACK dummy server of this run's own.
export JACK_DEFAULT_SERVER="tessaline-$$"
export JACK_NO_AUDIO_RESERVATION=1
jackd -n "$JACK_DEFAULT_SERVER" --no-realtime -d dummy -r 48000 -p 256 >"$work/jackd.log" 2>&1 &
jackd_pid=$!
started_pids+=("$jackd_pid")
jack_running() {
  jack_lsp >/dev/null 2>&1 && return 0
  kill -0 "$jackd_pid" 2>/dev/null || fail "jackd ended: $(tail -n 3 "$work/jackd.log")"
  return 1
}
has_port() { jack_lsp 2>/dev/null | grep -qx "$1"; }
wait_for 20 "JACK server" jack_running

# jalv reads commands from its input and ends at its end; a pipe held open
# keeps it running until this script stops it.
mkfifo "$work/jalv.in"
exec 7<>"$work/jalv.in"
jalv -n tessaline "$uri" <&7 >"$work/jalv.log" 2>&1 &
jalv_pid=$!
started_pids+=("$jalv_pid")
wait_for 60 "plug-in ports in JACK" has_port "tessaline:out"
has_port "tessaline:in" || fail "jalv shows no MIDI input"

# One reader on the sender, one on the plug-in's output.
stdbuf -oL jack_midi_dump sent >"$work/sent.log" 2>&1 &
started_pids+=($!)
stdbuf -oL jack_midi_dump returned >"$work/returned.log" 2>&1 &
started_pids+=($!)
wait_for 20 "MIDI readers" has_port "returned:input"
has_port "sent:input" || fail "no reader on the sender"

# Half a second loop of two notes: a note on or off every 1,200 samples.
jack_midiseq notes 24000 0 60 1200 6000 64 1200 12000 67 1200 18000 72 1200 &
started_pids+=($!)
wait_for 20 "MIDI sender" has_port "notes:out"
jack_connect notes:out tessaline:in
jack_connect notes:out sent:input
jack_connect tessaline:out returned:input

# Forty host events through the plug-in's input over about 2.5 s of blocks.
sent_events() { [ "$(grep -cE ' (8|9)[0-9a-f] ' "$work/sent.log")" -ge 40 ]; }
wait_for 60 "MIDI through the plug-in's input" sent_events
kill -0 "$jalv_pid" 2>/dev/null || fail "jalv ended while MIDI flowed: $(cat "$work/jalv.log")"
echo "jalv: $(grep -cE ' (8|9)[0-9a-f] ' "$work/sent.log") host MIDI events into the plug-in"

# Host monitoring starts off, so none of the host's notes come back out.
stop_started
if grep -qE ' (8|9)[0-9a-f] ' "$work/returned.log"; then
  fail "host notes came back from the plug-in with monitoring off: $(head -n 3 "$work/returned.log")"
fi
echo "PASS"
