#!/usr/bin/env bash
# A MIDI keyboard's note -> note-on at FluidSynth, beside a mouse click on the same key, in
# one run on the desktop tests' servers: the keyboard is a JACK output port of the
# presser's own (on the tests' JACK server, dummy back-end), which the program plays from
# with --input; a probe preloaded into the program stamps when the note was read from the
# program's port and when it reached FluidSynth. Prints median and p99 of the whole, and
# of the program's part (read -> note-on); judges nothing. VMPK is not beside it: its MIDI inputs here are the ALSA
# sequencer (absent on this machine), OSS and network MIDI, none of them a JACK port.
#
#   bench/midi_in_latency.sh [EXECUTABLE]    default: build/default/sonvirel
#   ROUNDS=5 of PRESSES=20 notes each, GAP_MS=300 apart (a click's note lasts 800 ms, so
#   clicks go CLICK_GAP_MS=1000 apart)
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
exe=$(realpath "${1:-$root/build/default/sonvirel}")
rounds=${ROUNDS:-5}
presses=${PRESSES:-20}
gap=${GAP_MS:-300}
click_gap=${CLICK_GAP_MS:-1000}
tools=${BENCH_TOOLS:-$root/build/bench/bench}

if [ -z "${SONVIREL_DESKTOP_DIR:-}" ]; then
  . "$here/ensure_packages.sh"
  ensure_packages display audio bench
  [ -x "$exe" ] || { echo "no executable at $exe (build it first)" >&2; exit 1; }
  if [ ! -x "$tools/press_to_note_on" ] || [ ! -r "$tools/libfluid_call_probe.so" ]; then
    [ -z "${BENCH_TOOLS:-}" ] || { echo "no bench tools in $tools" >&2; exit 1; }
    (cd "$root" && cmake --preset bench) >/dev/null
    (cd "$root" && cmake --build --preset bench --target press_to_note_on fluid_call_probe) >/dev/null
  fi
  export BENCH_TOOLS=$tools
  exec "$root/tests/desktop/support/with_servers.sh" "$0" "$exe"
fi

export QT_QPA_PLATFORM=xcb JACK_DEFAULT_SERVER=$SONVIREL_JACK_SERVER
work=$SONVIREL_DESKTOP_DIR/midi_in
mkdir -p "$work"
port=Bench-Keys-$$

echo "midi_in_latency: $exe, $rounds rounds of $presses notes, $(nproc) cores," \
  "load $(cut -d' ' -f1-3 /proc/loadavg)"
for round in $(seq "$rounds"); do
  "$tools/press_to_note_on" --key 60 --presses "$presses" --gap-ms "$gap" --midi-port "$port" \
    Gammaro "$tools/libfluid_call_probe.so" -- "$exe" --input "$port" \
    >"$work/midi.$round" 2>>"$work/stderr" || true
  "$tools/press_to_note_on" --key 60 --presses "$presses" --gap-ms "$click_gap" \
    Gammaro "$tools/libfluid_call_probe.so" -- "$exe" >"$work/click.$round" 2>>"$work/stderr" || true
done
for what in midi click; do
  cat "$work/$what".* | awk '/^ms / {for (i = 2; i <= NF; ++i) print $i}' >"$work/$what.ms"
  # The program's part of each: from reading the note (or the button) to the note-on.
  cat "$work/$what".* | awk '/^ms / {n = split($0, ms)} /^read-ms / {split($0, read)
    for (i = 2; i <= n; ++i) if (read[i] != "-" && ms[i] != "lost") print ms[i] - read[i]}' \
    >"$work/$what.own"
done
lost=$(grep -c lost "$work/midi.ms" || true)
read -r midi_median midi_p99 _ <<<"$("$here/stats.py" summary "$work/midi.ms")"
read -r midi_own_median midi_own_p99 _ <<<"$("$here/stats.py" summary "$work/midi.own")"
read -r click_median click_p99 _ <<<"$("$here/stats.py" summary "$work/click.ms")"
read -r click_own_median click_own_p99 _ <<<"$("$here/stats.py" summary "$work/click.own")"
printf '%-44s median %8s ms   p99 %8s ms   (%s notes, %s lost)\n' \
  "MIDI keyboard note -> note-on" "$midi_median" "$midi_p99" "$(wc -w <"$work/midi.ms")" "$lost"
printf '%-44s median %8s ms   p99 %8s ms\n' "  of it: read from the port -> note-on" \
  "$midi_own_median" "$midi_own_p99"
printf '%-44s median %8s ms   p99 %8s ms\n' "mouse click on the key -> note-on" \
  "$click_median" "$click_p99"
printf '%-44s median %8s ms   p99 %8s ms\n' "  of it: read from X -> note-on" \
  "$click_own_median" "$click_own_p99"
echo "goal: a note read from the port reaches FluidSynth within 1 ms; the whole also holds"
echo "      JACK's period (5.3 ms at 256 frames on the dummy back-end) before it is read"
