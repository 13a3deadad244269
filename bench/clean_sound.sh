#!/usr/bin/env bash
# Clean sound, Sonvirel beside VMPK (Debian's vmpk, on FluidSynth too) in one run, each
# audio server in turn (PulseAudio, then PipeWire with its PulseAudio layer), on one Xvfb
# and the server's null sink (testing/with_servers.sh), each program with
# the same soundfont: gaps per minute in what the sink hears while both keyboards are
# played without a pause, on an idle machine and with every core busy; the underruns the
# server logged meanwhile; the queue Sonvirel settled on; and press -> audible on a fresh
# start and after the queue settled, less the recorder's own delay (recorder_delay).
# Prints each figure beside its goal; judges nothing.
#
#   bench/clean_sound.sh [EXECUTABLE]    default: build/bench/sonvirel
#   SERVERS="pulseaudio pipewire"   the audio servers, in this order
#   SOUNDFONT=FILE      default: FluidR3_GM if installed, else TimGM6mb
#   DURATION=180        seconds of sound on the idle machine, for each program
#   DURATION_BUSY=60    seconds of sound with every core busy, for each program
#   PRESSES=20          isolated presses for press -> audible, for each program and start
#   CLICKS=20           reference clicks that measure the recorder's delay
#   SONVIREL_OPTIONS="--audio-driver pulseaudio"   more options for Sonvirel, split at spaces
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
exe=$(realpath "${1:-$root/build/bench/sonvirel}")
soundfont=${SOUNDFONT:-/usr/share/sounds/sf2/FluidR3_GM.sf2}
[ -n "${SOUNDFONT:-}" ] || [ -r "$soundfont" ] || soundfont=/usr/share/sounds/sf2/TimGM6mb.sf2
duration=${DURATION:-180}
duration_busy=${DURATION_BUSY:-60}
presses=${PRESSES:-20}
clicks=${CLICKS:-20}
tools=${BENCH_TOOLS:-$root/build/bench/bench}

if [ -z "${SONVIREL_DESKTOP_DIR:-}" ]; then
  . "$here/ensure_packages.sh"
  ensure_packages display audio bench
  [ -x "$exe" ] || { echo "no executable at $exe (build it first)" >&2; exit 1; }
  [ -r "$soundfont" ] || { echo "no soundfont at $soundfont" >&2; exit 1; }
  command -v vmpk >/dev/null || { echo "no vmpk (install the bench package group)" >&2; exit 1; }
  if [ ! -x "$tools/sound_gaps" ] || [ ! -x "$tools/recorder_delay" ]; then
    [ -z "${BENCH_TOOLS:-}" ] || { echo "no bench tools in $tools" >&2; exit 1; }
    (cd "$root" && cmake --preset bench) >/dev/null
    (cd "$root" && cmake --build --preset bench --target sound_gaps recorder_delay) >/dev/null
  fi
  export BENCH_TOOLS=$tools SOUNDFONT=$soundfont
  for server in ${SERVERS:-pulseaudio pipewire}; do
    SONVIREL_AUDIO_SERVER=$server "$root/testing/with_servers.sh" "$0" "$exe"
  done
  exit 0
fi

# From here on inside the servers' private HOME.
export QT_QPA_PLATFORM=xcb
work=$SONVIREL_DESKTOP_DIR/clean
mkdir -p "$work"
server=$SONVIREL_AUDIO_SERVER
server_script=$SONVIREL_AUDIO_SERVER_SCRIPT
# What Sonvirel learned of this machine's audio server: the queue it starts with.
queue_file=$XDG_STATE_HOME/sonvirel/audio-queue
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

copy_sonvirel "$exe" "$work"
read -ra extra_options <<<"${SONVIREL_OPTIONS:-}"
sonvirel_cmd=("$work/sonvirel" --soundfont "$soundfont" "${extra_options[@]}")
# Both played alike: a press every 200 ms held 150 ms, two keys taking turns. Sonvirel's
# key sounds 800 ms per click; VMPK's sounds while held, and its release fills the rest.
sonvirel_args=(--key 60 --second-key 62 "$sonvirel_title" -- "${sonvirel_cmd[@]}")
vmpk_args=(--at "$vmpk_key_60" --second-at "$vmpk_key_62" "$vmpk_title" -- vmpk)

# One start of a program under sound_gaps: "run WHO PHASE [sound_gaps options]". Leaves
# the tool's output in $work/WHO.PHASE (the program's standard error in .stderr), what
# the server logged meanwhile in $work/WHO.PHASE.counts, and whether the program had a
# stream on our sink in $work/WHO.PHASE.stream.
run() {
  local who=$1 phase=$2 out=$work/$1.$2 from pid tool
  shift 2
  [ "$who" = vmpk ] && write_vmpk_conf
  local -n args=${who}_args
  from=$("$server_script" mark "$SONVIREL_DESKTOP_DIR")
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
  "$server_script" counts "$SONVIREL_DESKTOP_DIR" "$from" >"$out.counts"
}

spin() {
  for _ in 1 2; do
    sh -c 'while :; do :; done' &
    started+=("$!")
  done
}

echo "clean_sound on $server: $exe (built $(date -r "$exe" '+%F %T')) beside" \
  "$(dpkg-query -W -f '${Package} ${Version}' vmpk)"
echo "  options ${SONVIREL_OPTIONS:-none}; soundfont $soundfont;" \
  "$duration s idle, $duration_busy s busy (2 spinners)," \
  "$presses isolated presses each per start; $(nproc) cores, load $(cut -d" " -f1-3 /proc/loadavg)"

# The recorder's own part of every press -> audible figure on this server.
"$tools/recorder_delay" "$clicks" >"$work/recorder" 2>&1 ||
  echo "  NOTE: recorder_delay failed: $(head -c 300 "$work/recorder")" >&2
read -r calibration _ cal_low cal_high <<<"$(awk '$1 == "delay-ms" {$1 = ""; print}' "$work/recorder" |
  "$here/stats.py" summary)"
read -r stream_latency _ <<<"$(awk '$1 == "latency-ms" {$1 = ""; print}' "$work/recorder" |
  "$here/stats.py" summary)"

# The programs take turns in every phase, so that other work on the machine falls on both.
# Sonvirel's first start forgets what an earlier run taught it; its last keeps what
# the idle and busy phases did.
rm -f "$queue_file"
for who in sonvirel vmpk; do run "$who" fresh --seconds 0 --presses "$presses"; done
for who in sonvirel vmpk; do run "$who" idle --seconds "$duration"; done
spin
for who in sonvirel vmpk; do run "$who" busy --seconds "$duration_busy"; done
stop_started
settled=$(cat "$queue_file" 2>/dev/null || echo "none")
for who in sonvirel vmpk; do run "$who" settled --seconds 0 --presses "$presses"; done

# "per-minute count seconds" of a phase's gaps, or "-" when nothing was recorded.
gaps_per_minute() {
  awk '$1 == "gaps" && $4 > 0 {printf "%.2f %d %.0f\n", 60 * $2 / $4, $2, $4; f = 1}
    END {if (!f) print "- - -"}' "$work/$1.$2"
}
# A figure of what the server logged in a phase: playback, graph, recording or slowest.
logged() { awk -v k="$3" '$1 == k {print $2; f = 1} END {if (!f) print "-"}' "$work/$1.$2.counts"; }
# The onsets of a program's start, one a line, the recorder's delay taken off; the lost
# ones apart.
onsets() {
  awk '/^ms-/ {for (i = 2; i <= NF; ++i) print $i}' "$work/$1.$2" |
    awk -v c="${calibration:-0}" '$1 == "lost" {print; next} {printf "%.3f\n", $1 - (c == "-" ? 0 : c)}'
}

for who in sonvirel vmpk; do
  for phase in fresh idle busy settled; do
    [ "$(cat "$work/$who.$phase.stream")" = yes ] ||
      echo "  NOTE: no stream of $who's on our sink in the $phase phase" >&2
  done
  read -r idle_rate idle_n idle_s <<<"$(gaps_per_minute "$who" idle)"
  read -r busy_rate busy_n busy_s <<<"$(gaps_per_minute "$who" busy)"
  printf -v "${who}_idle" '%s' "$idle_rate"
  printf -v "${who}_idle_n" '%s in %s s' "$idle_n" "$idle_s"
  printf -v "${who}_busy" '%s' "$busy_rate"
  printf -v "${who}_busy_n" '%s in %s s' "$busy_n" "$busy_s"
  for start in fresh settled; do
    onsets "$who" "$start" | grep -v lost >"$work/$who.$start.ms" || true
    read -r med p99 _ <<<"$("$here/stats.py" summary "$work/$who.$start.ms")"
    printf -v "${who}_${start}_med" '%s' "$med"
    printf -v "${who}_${start}_p99" '%s' "$p99"
    printf -v "${who}_${start}_lost" '%s' "$(onsets "$who" "$start" | grep -c lost || true)"
  done
done
said=$(grep -h "ran dry" "$work"/sonvirel.*.stderr | tail -n1 || true)

ratio() { "$here/stats.py" ratio "$1" "$2"; }
row() { printf '%-40s %12s %12s %8s  %s\n' "$@"; }
row "on $server" Sonvirel VMPK ratio goal
row "gaps per minute, idle" "$sonvirel_idle" "$vmpk_idle" "" "0 in 3 minutes (Sonvirel)"
row "  gaps, idle" "$sonvirel_idle_n" "$vmpk_idle_n" "" ""
row "gaps per minute, both cores busy" "$sonvirel_busy" "$vmpk_busy" "" "<= 1 (Sonvirel)"
row "  gaps, busy" "$sonvirel_busy_n" "$vmpk_busy_n" "" ""
for phase in idle busy; do
  row "server: playback underruns, $phase" "$(logged sonvirel $phase playback)" \
    "$(logged vmpk $phase playback)" "" "the server's log, whole phase"
  row "  missed cycles, recording overruns" \
    "$(logged sonvirel $phase graph), $(logged sonvirel $phase recording)" \
    "$(logged vmpk $phase graph), $(logged vmpk $phase recording)" "" \
    "the server's own; the recorder's"
  row "  longest missed cycle, ms" "$(logged sonvirel $phase slowest)" \
    "$(logged vmpk $phase slowest)" "" "how long the server's own thread stalled"
done
row "queue settled on, ms" "$settled" "" "" "Sonvirel's state file after idle and busy"
for start in fresh settled; do
  med=sonvirel_${start}_med vmed=vmpk_${start}_med p99=sonvirel_${start}_p99 vp99=vmpk_${start}_p99
  label=$([ "$start" = fresh ] && echo "fresh start" || echo "queue settled")
  row "press -> audible median, $label" "${!med}" "${!vmed}" "$(ratio "${!med}" "${!vmed}")" \
    "<= 30 ms and <= 0.45x (Sonvirel)"
  row "press -> audible p99, $label" "${!p99}" "${!vp99}" "$(ratio "${!p99}" "${!vp99}")" \
    "<= 60 ms (Sonvirel)"
  lost=sonvirel_${start}_lost vlost=vmpk_${start}_lost
  row "  presses never heard" "${!lost}" "${!vlost}" "" "of $presses"
done
echo "  press -> audible less the recorder's delay, median $calibration ms ($cal_low..$cal_high) over" \
  "$clicks reference clicks whose stream latency the server told (median $stream_latency ms)"
[ -z "$said" ] || echo "  Sonvirel said last: $said"
# Where the first gaps fell, seconds from the first press: beside the press every 200 ms
# they tell a gap at a note's start from one inside it.
for who in sonvirel vmpk; do
  for phase in idle busy; do
    at=$(awk '$1 == "gap-at" {for (i = 2; i <= NF && i <= 11; ++i) printf " %.3f", $i}' \
      "$work/$who.$phase")
    [ -z "$at" ] || echo "  $who's first gaps, $phase, s:$at"
  done
done
