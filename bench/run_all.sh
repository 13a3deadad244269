#!/usr/bin/env bash
# Builds the benchmarks into build/bench and runs every one; prints figures only.
#   bench/run_all.sh           the full melody (over a minute)
#   QUICK=1 bench/run_all.sh   the melody's first 60 lines only
#   CLEAN_SOUND=1 bench/run_all.sh   also clean_sound.sh, beside VMPK, on both servers (about 25 minutes)
#   MIDI_IN=1 bench/run_all.sh       also midi_in_latency.sh (a keyboard's notes -> note-on,
#                                    and -> audible beside VMPK; about 6 minutes)
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
build=$root/build/bench

. "$here/ensure_packages.sh"
# XTest, so that key presses can come from the X server.
ensure_packages display bench

(cd "$root" && cmake --preset bench) >/dev/null
(cd "$root" && cmake --build --preset bench --target benchmarks) >/dev/null

export QT_ENABLE_HIGHDPI_SCALING=0
mkdir -p -m 700 "${XDG_RUNTIME_DIR:=/tmp/runtime-$(id -u)}"
export XDG_RUNTIME_DIR

echo "== machine: $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | xargs)"
echo "   load average: $(cut -d' ' -f1-3 /proc/loadavg)"
echo
echo "== key latency, offscreen"
QT_QPA_PLATFORM=offscreen "$build/bench/key_latency"
echo
echo "== key latency, real window under Xvfb"
"$root/testing/with_servers.sh" --display-only \
  env QT_QPA_PLATFORM=xcb "$build/bench/key_latency"
echo
echo "== melody timing, offscreen"
if [ -n "${QUICK:-}" ]; then
  QT_QPA_PLATFORM=offscreen "$build/bench/melody_timing" --lines 60
else
  QT_QPA_PLATFORM=offscreen "$build/bench/melody_timing"
fi
echo
echo "== opening a MIDI file of 100,000 notes"
"$build/bench/midi_file_open"
echo
echo "== the score of 100,000 notes: layout and one screen"
QT_QPA_PLATFORM=offscreen "$build/bench/score_layout"
echo
echo "== start-up under Xvfb"
MAP_WAITER=$build/bench/map_waiter "$here/startup.sh" "$build/sonvirel"
if [ -n "${MIDI_IN:-}" ]; then
  echo
  echo "== MIDI keyboard -> note-on, and -> audible beside VMPK"
  BENCH_TOOLS=$build/bench "$here/midi_in_latency.sh" "$build/sonvirel"
fi
if [ -n "${CLEAN_SOUND:-}" ]; then
  echo
  echo "== clean sound beside VMPK"
  BENCH_TOOLS=$build/bench "$here/clean_sound.sh" "$build/sonvirel"
fi
