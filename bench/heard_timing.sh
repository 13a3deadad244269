#!/usr/bin/env bash
# The heard rhythm of a pulse (a second of silence, then NOTES notes 150 ms apart) played
# with --play, recorded at the tests' null sink, beside FluidSynth's own MIDI file player
# on the same sink. Run it under the servers:
#   testing/with_servers.sh bench/heard_timing.sh build/default/app/sonvirel
#   SONVIREL_AUDIO_SERVER=pipewire testing/with_servers.sh bench/heard_timing.sh ...
# More programs may follow the first (another build, to compare). NOTES=400 by default.
# Prints per player "p95 worst first drift heard" (heard_rhythm.py).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
notes=${NOTES:-400}
soundfont=${SOUNDFONT:-/usr/share/sounds/sf2/TimGM6mb.sf2}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$here/heard_rhythm.py" write "$work/pulse.mid" "$notes"
seconds=$(python3 -c "print(1 + $notes * 0.15 + 2)")

# Records the sink while "$@" plays the pulse, then measures.
heard() {
  local name=$1
  shift
  parec --device=heard.monitor --format=float32le --rate=48000 --channels=2 --raw \
    --latency-msec=25 >"$work/heard.raw" &
  local recorder=$!
  sleep 0.5
  "$@" >"$work/player.log" 2>&1 &
  local player=$!
  sleep "$seconds"
  kill "$player" 2>/dev/null || true
  wait "$player" 2>/dev/null || true
  kill "$recorder" 2>/dev/null || true
  wait "$recorder" 2>/dev/null || true
  [ -z "${HEARD_KEEP:-}" ] || cp "$work/heard.raw" "$HEARD_KEEP/$(basename "$name" | tr -c "a-z0-9\n" _).raw"
  [ ! -s "$work/player.log" ] || sed "s/^/  $(basename "$name") said: /" "$work/player.log" | head -5 >&2
  printf '%-28s %s\n' "$name" "$("$here/heard_rhythm.py" measure "$work/heard.raw" "$notes")"
}

echo "server: ${SONVIREL_AUDIO_SERVER:-pulseaudio}, $notes notes 150 ms apart"
echo "player                       p95_ms worst_ms first_ms drift_% heard"
for program in "$@"; do
  heard "$program" "$program" --play "$work/pulse.mid"
done
if command -v fluidsynth >/dev/null; then
  heard "fluidsynth -i" fluidsynth -i -q -a pulseaudio "$soundfont" "$work/pulse.mid"
fi
