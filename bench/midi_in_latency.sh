#!/usr/bin/env bash
# A MIDI keyboard's note -> note-on at FluidSynth, beside a mouse click on the same key, in
# one run on the desktop tests' servers: the keyboard is a JACK output port of the
# presser's own (on the tests' JACK server, dummy back-end), which the program plays from
# with --input; a probe preloaded into the program stamps when the note was read from the
# program's port and when it reached FluidSynth. Prints median and p99 of the whole, and
# of the program's part (read -> note-on). Then MIDI in -> audible, recording the
# PulseAudio null sink: Sonvirel from the same kind of JACK port, VMPK beside it from
# network MIDI (its inputs here are the ALSA sequencer, absent on this machine, OSS and
# network MIDI, none of them a JACK port), each with the same soundfont. Judges nothing.
#
#   bench/midi_in_latency.sh [EXECUTABLE]    default: build/default/sonvirel
#   ROUNDS=5 of PRESSES=20 notes each, GAP_MS=300 apart (a click's note lasts 800 ms, so
#   clicks go CLICK_GAP_MS=1000 apart); PRESSES isolated notes for MIDI in -> audible
#   SOUNDFONT=FILE   for MIDI in -> audible; default FluidR3_GM if installed, else TimGM6mb
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
exe=$(realpath "${1:-$root/build/default/sonvirel}")
rounds=${ROUNDS:-5}
presses=${PRESSES:-20}
gap=${GAP_MS:-300}
click_gap=${CLICK_GAP_MS:-1000}
tools=${BENCH_TOOLS:-$root/build/bench/bench}
soundfont=${SOUNDFONT:-/usr/share/sounds/sf2/FluidR3_GM.sf2}
[ -n "${SOUNDFONT:-}" ] || [ -r "$soundfont" ] || soundfont=/usr/share/sounds/sf2/TimGM6mb.sf2

if [ -z "${SONVIREL_DESKTOP_DIR:-}" ]; then
  . "$here/ensure_packages.sh"
  ensure_packages display audio bench
  [ -x "$exe" ] || { echo "no executable at $exe (build it first)" >&2; exit 1; }
  [ -r "$soundfont" ] || { echo "no soundfont at $soundfont" >&2; exit 1; }
  if [ ! -x "$tools/press_to_note_on" ] || [ ! -r "$tools/libfluid_call_probe.so" ] ||
    [ ! -x "$tools/sound_gaps" ]; then
    [ -z "${BENCH_TOOLS:-}" ] || { echo "no bench tools in $tools" >&2; exit 1; }
    (cd "$root" && cmake --preset bench) >/dev/null
    (cd "$root" && cmake --build --preset bench --target press_to_note_on fluid_call_probe \
      sound_gaps) >/dev/null
  fi
  export BENCH_TOOLS=$tools SOUNDFONT=$soundfont
  exec "$root/testing/with_servers.sh" "$0" "$exe"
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

# MIDI in -> audible: isolated notes of key 60, each after the sound died away, from just
# before the send to the first recorded frame above Silence (sound_gaps, as for clicks in
# clean_sound.sh). The programs take turns; VMPK plays what its network input reads
# through MIDI thru.
. "$here/versus_vmpk_common.sh"
# One start of a program under sound_gaps, its output in $work/heard.WHO.
heard() {
  local who=$1
  local -n args=${who}_midi_args
  [ "$who" = sonvirel ] || write_vmpk_conf net-in
  "$tools/sound_gaps" --seconds 0 --presses "$presses" --midi-key 60 "${args[@]}" \
    >"$work/heard.$who" 2>"$work/heard.$who.stderr" ||
    echo "  sound_gaps ended with $? for $who: $(head -c 300 "$work/heard.$who.stderr")" >&2
}
# shellcheck disable=SC2034 # used through heard's reference
sonvirel_midi_args=(--midi-port "$port" "$sonvirel_title" -- "$exe" --input "$port"
  --soundfont "$soundfont")
# shellcheck disable=SC2034
vmpk_midi_args=(--net-midi "$vmpk_net_midi_port" "$vmpk_title" -- vmpk)
have_vmpk=yes
command -v vmpk >/dev/null || have_vmpk=no
heard sonvirel
[ "$have_vmpk" = no ] || heard vmpk
# All onsets of a program, one a line, and the ones never heard apart.
for who in sonvirel vmpk; do
  awk '/^ms-/ {for (i = 2; i <= NF; ++i) print $i}' "$work/heard.$who" 2>/dev/null \
    >"$work/heard.$who.all" || true
  grep -v lost "$work/heard.$who.all" >"$work/heard.$who.ms" || true
  printf -v "${who}_heard" '%s' "$(wc -l <"$work/heard.$who.ms")"
  printf -v "${who}_lost" '%s' "$(grep -c lost "$work/heard.$who.all" || true)"
done
echo
echo "MIDI in -> audible, $presses isolated notes each, soundfont $soundfont"
echo "  Sonvirel: a JACK MIDI port of ours (--input), whose period adds up to 5.3 ms (256"
echo "  frames at 48 kHz on the dummy back-end); VMPK: network MIDI (ipMIDI, UDP multicast"
echo "  225.0.0.37:$vmpk_net_midi_port, drumstick's network input, MIDI thru to its output)."
echo "  The transports differ. Both times include the recording's own buffering alike."
# VMPK's figures only when it really played from the network input: heard on the sink.
vmpk_why=
if [ "$have_vmpk" = no ]; then
  vmpk_why="no vmpk installed (bench package group)"
elif [ "$vmpk_heard" = 0 ] && [ "$vmpk_lost" = 0 ]; then
  vmpk_why="no notes were sent to it: $(head -c 300 "$work/heard.vmpk.stderr")"
elif [ "$vmpk_heard" = 0 ]; then
  vmpk_why="none of its $vmpk_lost notes from network MIDI was heard on the sink"
fi
read -r s_median s_p99 _ <<<"$("$here/stats.py" summary "$work/heard.sonvirel.ms")"
v_median=- v_p99=-
[ -n "$vmpk_why" ] || read -r v_median v_p99 _ <<<"$("$here/stats.py" summary "$work/heard.vmpk.ms")"
row() { printf '  %-30s %12s %12s %8s\n' "$@"; }
row "" Sonvirel VMPK ratio
row "MIDI in -> audible median, ms" "$s_median" "$v_median" "$("$here/stats.py" ratio "$s_median" "$v_median")"
row "MIDI in -> audible p99, ms" "$s_p99" "$v_p99" "$("$here/stats.py" ratio "$s_p99" "$v_p99")"
for kind in awake paused; do
  for who in sonvirel vmpk; do
    printf -v "${who}_$kind" '%s' "$(awk -v k="ms-$kind" '$1 == k {$1 = ""; print}' \
      "$work/heard.$who" 2>/dev/null | "$here/stats.py" median)"
  done
done
[ -z "$vmpk_why" ] || vmpk_awake=- vmpk_paused=-
row "  median 0.3 s after quiet" "$sonvirel_awake" "$vmpk_awake" \
  "$("$here/stats.py" ratio "$sonvirel_awake" "$vmpk_awake")"
row "  median 4 s after quiet" "$sonvirel_paused" "$vmpk_paused" \
  "$("$here/stats.py" ratio "$sonvirel_paused" "$vmpk_paused")"
row "  notes never heard" "$sonvirel_lost" "$( [ "$have_vmpk" = yes ] && echo "$vmpk_lost" || echo -)" ""
[ -z "$vmpk_why" ] || echo "  VMPK left out: $vmpk_why"
echo "  no goal of its own; printed beside VMPK's"
