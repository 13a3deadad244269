#!/usr/bin/env bash
# Clean sound, Sonvirel beside VMPK (Debian's vmpk, on FluidSynth too) in one run, on one
# Xvfb and one PulseAudio null sink (testing/with_servers.sh), each with the
# same soundfont: gaps per minute in what the sink hears while both keyboards are played
# without a pause, on an idle machine and with every core busy; the underruns the
# PulseAudio server logged meanwhile; and press -> audible. Prints each figure beside its
# goal; judges nothing.
#
#   bench/clean_sound.sh [EXECUTABLE]    default: build/bench/sonvirel
#   SOUNDFONT=FILE      default: FluidR3_GM if installed, else TimGM6mb
#   DURATION=120        seconds of sound on the idle machine, for each program
#   DURATION_BUSY=60    seconds of sound with every core busy, for each program
#   PRESSES=20          isolated presses for press -> audible, for each program
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
exe=$(realpath "${1:-$root/build/bench/sonvirel}")
soundfont=${SOUNDFONT:-/usr/share/sounds/sf2/FluidR3_GM.sf2}
[ -n "${SOUNDFONT:-}" ] || [ -r "$soundfont" ] || soundfont=/usr/share/sounds/sf2/TimGM6mb.sf2
duration=${DURATION:-120}
duration_busy=${DURATION_BUSY:-60}
presses=${PRESSES:-20}
tools=${BENCH_TOOLS:-$root/build/bench/bench}

if [ -z "${SONVIREL_DESKTOP_DIR:-}" ]; then
  . "$here/ensure_packages.sh"
  ensure_packages display audio bench
  [ -x "$exe" ] || { echo "no executable at $exe (build it first)" >&2; exit 1; }
  [ -r "$soundfont" ] || { echo "no soundfont at $soundfont" >&2; exit 1; }
  command -v vmpk >/dev/null || { echo "no vmpk (install the bench package group)" >&2; exit 1; }
  if [ ! -x "$tools/sound_gaps" ]; then
    [ -z "${BENCH_TOOLS:-}" ] || { echo "no bench tools in $tools" >&2; exit 1; }
    (cd "$root" && cmake --preset bench) >/dev/null
    (cd "$root" && cmake --build --preset bench --target sound_gaps) >/dev/null
  fi
  export BENCH_TOOLS=$tools SOUNDFONT=$soundfont
  # The server's debug log names every underrun with its stream.
  export SONVIREL_PULSE_LOG_LEVEL=debug
  exec "$root/testing/with_servers.sh" "$0" "$exe"
fi

# From here on inside the servers' private HOME.
export QT_QPA_PLATFORM=xcb
work=$SONVIREL_DESKTOP_DIR/clean
mkdir -p "$work"
server_log=$SONVIREL_DESKTOP_DIR/pulse/server.log
. "$here/versus_vmpk_common.sh"

# Whatever we started goes, however the script ends (the servers go with with_servers.sh).
started=()
stop_started() {
  local pid
  for pid in "${started[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${started[@]}"; do wait "$pid" 2>/dev/null || true; done
  started=()
}
forget() {
  local kept=() pid
  for pid in "${started[@]}"; do [ "$pid" = "$1" ] || kept+=("$pid"); done
  started=("${kept[@]}")
}
trap stop_started EXIT
trap 'exit 130' INT TERM HUP

# A copy of the executable: a rebuild during the run must not mix two builds.
cp "$exe" "$work/sonvirel"
sonvirel_cmd=("$work/sonvirel" --soundfont "$soundfont")
# Both played alike: a press every 200 ms held 150 ms, two keys taking turns. Sonvirel's
# key sounds 800 ms per click; VMPK's sounds while held, and its release fills the rest.
sonvirel_args=(--key 60 --second-key 62 "$sonvirel_title" -- "${sonvirel_cmd[@]}")
vmpk_args=(--at "$vmpk_key_60" --second-at "$vmpk_key_62" "$vmpk_title" -- vmpk)

# One start of a program under sound_gaps: "run WHO PHASE [sound_gaps options]". Leaves
# the tool's output in $work/WHO.PHASE, the server's underrun lines meanwhile in
# $work/WHO.PHASE.underruns, and whether the program had a stream on our sink in
# $work/WHO.PHASE.stream.
run() {
  local who=$1 phase=$2 out=$work/$1.$2 from pid tool
  shift 2
  [ "$who" = vmpk ] && write_vmpk_conf
  local -n args=${who}_args
  from=$(stat -c %s "$server_log")
  "$tools/sound_gaps" "$@" "${args[@]}" >"$out" 2>"$out.stderr" &
  tool=$!
  started+=("$tool")
  # Once it settled (3 s after the window), the program must play into our server.
  echo no >"$out.stream"
  for _ in $(seq 40); do
    sleep 0.25
    pid=$(awk '$1 == "pid" {print $2}' "$out")
    [ -n "$pid" ] && pulse_stream_of "$pid" && { echo yes >"$out.stream"; break; }
  done
  wait "$tool" || echo "sound_gaps ended with $? for $who $phase: $(head -c 300 "$out.stderr")" >&2
  forget "$tool"
  tail -c +$((from + 1)) "$server_log" | grep -E "Implicit underrun of '|Underrun on '" \
    >"$out.underruns" || true
}

spin() {
  for _ in 1 2; do
    sh -c 'while :; do :; done' &
    started+=("$!")
  done
}

echo "clean_sound: $exe (built $(date -r "$exe" '+%F %T')) beside" \
  "$(dpkg-query -W -f '${Package} ${Version}' vmpk)"
echo "  soundfont $soundfont; $duration s idle, $duration_busy s busy (2 spinners)," \
  "$presses isolated presses each; $(nproc) cores, load $(cut -d" " -f1-3 /proc/loadavg)"

# The programs take turns in every phase, so that other work on the machine falls on both.
for who in sonvirel vmpk; do run "$who" idle --seconds "$duration"; done
spin
for who in sonvirel vmpk; do run "$who" busy --seconds "$duration_busy"; done
stop_started
for who in sonvirel vmpk; do run "$who" onset --seconds 0 --presses "$presses"; done

# "per-minute count seconds" of a phase's gaps, or "-" when nothing was recorded.
gaps_per_minute() {
  awk '$1 == "gaps" && $4 > 0 {printf "%.2f %d %.0f\n", 60 * $2 / $4, $2, $4; f = 1}
    END {if (!f) print "- - -"}' "$work/$1.$2"
}
underruns() {
  [ -s "$work/$1.$2.underruns" ] || { echo 0; return; }
  wc -l <"$work/$1.$2.underruns"
}
# All onsets of a program, one a line; the lost ones apart.
onsets() { awk '/^ms-/ {for (i = 2; i <= NF; ++i) print $i}' "$work/$1.onset"; }

for who in sonvirel vmpk; do
  onsets "$who" | grep -v lost >"$work/$who.ms" || true
  for phase in idle busy onset; do
    [ "$(cat "$work/$who.$phase.stream")" = yes ] ||
      echo "  NOTE: no PulseAudio stream of $who's on our sink in the $phase phase" >&2
  done
done
for who in sonvirel vmpk; do
  read -r idle_rate idle_n idle_s <<<"$(gaps_per_minute "$who" idle)"
  read -r busy_rate busy_n busy_s <<<"$(gaps_per_minute "$who" busy)"
  printf -v "${who}_idle" '%s' "$idle_rate"
  printf -v "${who}_idle_n" '%s in %s s' "$idle_n" "$idle_s"
  printf -v "${who}_busy" '%s' "$busy_rate"
  printf -v "${who}_busy_n" '%s in %s s' "$busy_n" "$busy_s"
  read -r med p99 _ <<<"$("$here/stats.py" summary "$work/$who.ms")"
  printf -v "${who}_med" '%s' "$med"
  printf -v "${who}_p99" '%s' "$p99"
  printf -v "${who}_lost" '%s' "$(onsets "$who" | grep -c lost || true)"
  for kind in awake paused; do
    printf -v "${who}_${kind}" '%s' "$(awk -v k="ms-$kind" '$1 == k {$1 = ""; print}' \
      "$work/$who.onset" | "$here/stats.py" median)"
  done
done

ratio() { "$here/stats.py" ratio "$1" "$2"; }
row() { printf '%-36s %12s %12s %8s  %s\n' "$@"; }
row "" Sonvirel VMPK ratio goal
row "gaps per minute, idle" "$sonvirel_idle" "$vmpk_idle" "" "0 in 2 minutes (Sonvirel)"
row "  gaps, idle" "$sonvirel_idle_n" "$vmpk_idle_n" "" ""
row "gaps per minute, both cores busy" "$sonvirel_busy" "$vmpk_busy" "" "<= 1 (Sonvirel)"
row "  gaps, busy" "$sonvirel_busy_n" "$vmpk_busy_n" "" ""
row "server underruns, idle" "$(underruns sonvirel idle)" "$(underruns vmpk idle)" "" \
  "the server's log, whole phase"
row "server underruns, busy" "$(underruns sonvirel busy)" "$(underruns vmpk busy)" "" ""
row "press -> audible median, ms" "$sonvirel_med" "$vmpk_med" "$(ratio "$sonvirel_med" "$vmpk_med")" \
  "<= 15 ms and <= 0.25x (Sonvirel)"
row "press -> audible p99, ms" "$sonvirel_p99" "$vmpk_p99" "$(ratio "$sonvirel_p99" "$vmpk_p99")" ""
row "  median 0.3 s after quiet" "$sonvirel_awake" "$vmpk_awake" \
  "$(ratio "$sonvirel_awake" "$vmpk_awake")" "Sonvirel's output still running"
row "  median 4 s after quiet" "$sonvirel_paused" "$vmpk_paused" \
  "$(ratio "$sonvirel_paused" "$vmpk_paused")" "Sonvirel's output likely paused"
row "  presses never heard" "$sonvirel_lost" "$vmpk_lost" "" "of $presses"
for who in sonvirel vmpk; do
  names=$(cat "$work/$who.idle.underruns" "$work/$who.busy.underruns" |
    { grep -oE "(of|on) '[^']*'" || true; } | sort | uniq -c | awk '{$1 = $1 "x"; print}' |
    paste -sd ';')
  [ -z "$names" ] || echo "  $who's underrun lines by stream: $names"
done
# Where the first gaps fell, seconds from the first press: beside the press every 200 ms
# they tell a gap at a note's start from one inside it.
for who in sonvirel vmpk; do
  for phase in idle busy; do
    at=$(awk '$1 == "gap-at" {for (i = 2; i <= NF && i <= 11; ++i) printf " %.3f", $i}' \
      "$work/$who.$phase")
    [ -z "$at" ] || echo "  $who's first gaps, $phase, s:$at"
  done
done
