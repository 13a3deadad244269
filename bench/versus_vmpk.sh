#!/usr/bin/env bash
# Sonvirel beside VMPK (Debian's vmpk, on FluidSynth too) in one run, on one Xvfb and
# one PulseAudio null sink (testing/with_servers.sh), each with the same
# soundfont: start until the window is mapped, peak resident memory, CPU while the window
# is open and nothing sounds, and press -> note-on at FluidSynth (an XTest press on a key,
# timed to the note-on by a probe preloaded into both programs alike). Prints each figure
# and its ratio to VMPK; judges nothing. VMPK's figures are printed only once it is
# verified to play through FluidSynth with the soundfont, into our PulseAudio server.
#
#   bench/versus_vmpk.sh [EXECUTABLE]    default: build/default/sonvirel
#   SOUNDFONT=FILE    default: FluidR3_GM (Debian's fluid-soundfont-gm, which the script
#                     does not install: it would become the system's default soundfont)
#   RUNS=5 starts of each; IDLE_SECONDS=20 of idle CPU after SETTLE_SECONDS=5
#   ROUNDS=5 of PRESSES=5 timed presses each, a second apart, the programs taking turns
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
exe=$(realpath "${1:-$root/build/default/sonvirel}")
soundfont=${SOUNDFONT:-/usr/share/sounds/sf2/FluidR3_GM.sf2}
runs=${RUNS:-5}
idle=${IDLE_SECONDS:-20}
settle=${SETTLE_SECONDS:-5}
rounds=${ROUNDS:-5}
presses=${PRESSES:-5}
tools=${BENCH_TOOLS:-$root/build/bench/bench}

if [ -z "${SONVIREL_DESKTOP_DIR:-}" ]; then
  . "$here/ensure_packages.sh"
  ensure_packages display audio bench
  [ -x "$exe" ] || { echo "no executable at $exe (build it first)" >&2; exit 1; }
  [ -r "$soundfont" ] || {
    echo "no soundfont at $soundfont (install fluid-soundfont-gm, or set SOUNDFONT)" >&2
    exit 1
  }
  command -v vmpk >/dev/null || { echo "no vmpk (install the bench package group)" >&2; exit 1; }
  if [ ! -x "$tools/map_waiter" ] || [ ! -x "$tools/press_to_note_on" ] ||
    [ ! -r "$tools/libfluid_call_probe.so" ]; then
    [ -z "${BENCH_TOOLS:-}" ] || { echo "no bench tools in $tools" >&2; exit 1; }
    (cd "$root" && cmake --preset bench) >/dev/null
    (cd "$root" && cmake --build --preset bench --target map_waiter press_to_note_on fluid_call_probe) >/dev/null
  fi
  export BENCH_TOOLS=$tools
  exec "$root/testing/with_servers.sh" "$0" "$exe"
fi

# From here on inside the servers' private HOME.
export QT_QPA_PLATFORM=xcb
work=$SONVIREL_DESKTOP_DIR/versus
mkdir -p "$work"

. "$here/versus_vmpk_common.sh"

copy_sonvirel "$exe" "$work"
sonvirel_cmd=("$work/sonvirel" --soundfont "$soundfont")
vmpk_cmd=(vmpk)
# Where each is pressed (versus_vmpk_common.sh). Then another instrument: Sonvirel's
# second option (program 48, sent with the next note), VMPK's next program (Page Up,
# program 1, sent at once).
sonvirel_press=(--key 60 --switch-instrument 1)
vmpk_press=(--at "$vmpk_key_60" --switch-key Page_Up)

ticks() { awk '{print $14 + $15}' "/proc/$1/stat" 2>/dev/null || echo 0; }

# Median milliseconds from start to the mapped window over $runs starts; $2 prepares each.
start_ms() {
  local title=$1 prepare=$2 times=() line what ms
  shift 2
  for _ in $(seq "$runs"); do
    "$prepare"
    line=$("$tools/map_waiter" "$title" -- "$@" 2>/dev/null) || true
    read -r what ms _ <<<"$line"
    [ "$what" = mapped ] || { echo "no window \"$title\": ${line:-map_waiter failed}" >&2; return 1; }
    times+=("$ms")
  done
  printf '%s\n' "${times[@]}" | "$here/stats.py" median
}

# "peak-RSS-MiB idle-CPU-percent fluidsynth-mapped pulse-stream" of one run left alone
# after it settled.
idle_figures() {
  "$@" >/dev/null 2>&1 &
  local pid=$! hz before after mapped=no stream=no
  hz=$(getconf CLK_TCK)
  sleep "$settle"
  grep -q libfluidsynth "/proc/$pid/maps" 2>/dev/null && mapped=yes
  pulse_stream_of "$pid" && stream=yes
  before=$(ticks "$pid")
  sleep "$idle"
  after=$(ticks "$pid")
  local hwm
  hwm=$(awk '/^VmHWM/ {print $2}' "/proc/$pid/status" 2>/dev/null || true)
  kill "$pid"
  wait "$pid" 2>/dev/null || true
  awk -v k="$hwm" -v t=$((after - before)) -v hz="$hz" -v s="$idle" -v m="$mapped" -v p="$stream" \
    'BEGIN {printf "%.1f %.2f %s %s\n", k / 1024, 100 * t / hz / s, m, p}'
}

# One round of timed presses; appends the figures to $1's file, and what the probe saw
# (soundfont, audio driver, library mapped, key played) to $1's log.
press_round() {
  local who=$1 out
  shift
  out=$("$tools/press_to_note_on" --presses "$presses" "$@" 2>>"$work/$who.stderr") || true
  printf '%s\n' "$out" >>"$work/$who.log"
  printf '%s\n' "$out" | awk '/^ms / {for (i = 2; i <= NF; ++i) print $i}' >>"$work/$who.ms"
  # Each press split where the program read it from its X connection: "read own".
  printf '%s\n' "$out" | awk '/^ms / {n = split($0, ms)} /^read-ms / {split($0, read)
    for (i = 2; i <= n; ++i) if (read[i] != "-" && ms[i] != "lost") print read[i], ms[i] - read[i]}' \
    >>"$work/$who.split"
  printf '%s\n' "$out" | awk '/^first-ms / {print $2}' >>"$work/$who.first"
  printf '%s\n' "$out" | awk '/^change-to-note-on-ms / {print $2}' >>"$work/$who.change"
}

# Why the log of rounds does not show a program on FluidSynth with the soundfont,
# through PulseAudio, with every press reaching it; empty when it does.
unverified() {
  local log=$work/$1.log n
  [ "$(grep -c '^libfluidsynth mapped' "$log")" -eq "$rounds" ] ||
    { echo "libfluidsynth was not loaded in every round (no FluidSynth output)"; return; }
  n=$(grep -c '^probe soundfont ' "$log" || true)
  [ "$n" -ge "$rounds" ] || { echo "a soundfont was loaded in $n of $rounds rounds"; return; }
  awk -v sf="$soundfont" '$1 == "probe" && $2 == "soundfont" &&
    ($3 !~ /^[0-9]+$/ || substr($0, length($1 $2 $3) + 4) != sf) {bad = 1} END {exit bad}' "$log" ||
    { echo "a soundfont load failed or was not $soundfont: $(grep '^probe soundfont' "$log" | sort -u | paste -sd ';')"; return; }
  # FluidSynth's own driver, or the program's own stream: either is a PulseAudio output.
  [ "$(grep -c '^probe audio-\(driver\|stream\) pulseaudio ok' "$log")" -ge "$rounds" ] &&
    ! grep -q '^probe audio-\(driver\|stream\) .* failed' "$log" ||
    { echo "no PulseAudio output in every round: $(grep '^probe audio-' "$log" | sort -u | paste -sd ';')"; return; }
  n=$(grep -c '^ms ' "$log" || true)
  [ "$n" -eq "$rounds" ] || { echo "in $((rounds - n)) of $rounds rounds the first press never became a note-on"; return; }
  ! grep -q lost "$work/$1.ms" || { echo "$(grep -c lost "$work/$1.ms") presses never reached FluidSynth"; return; }
}

echo "versus_vmpk: $exe (built $(date -r "$exe" '+%F %T')) beside" \
  "$(dpkg-query -W -f '${Package} ${Version}' vmpk)"
echo "  soundfont $soundfont; $runs starts each; idle $idle s after $settle s;" \
  "$rounds x $presses presses each; $(nproc) cores, load $(cut -d" " -f1-3 /proc/loadavg)"

# Presses first: they also show what each program really plays through.
: >"$work/sonvirel.ms" && : >"$work/sonvirel.first" && : >"$work/sonvirel.change"
: >"$work/vmpk.ms" && : >"$work/vmpk.first" && : >"$work/vmpk.change"
: >"$work/sonvirel.split" && : >"$work/vmpk.split"
for _ in $(seq "$rounds"); do
  press_round sonvirel "${sonvirel_press[@]}" "$sonvirel_title" \
    "$tools/libfluid_call_probe.so" -- "${sonvirel_cmd[@]}"
  write_vmpk_conf
  press_round vmpk "${vmpk_press[@]}" "$vmpk_title" \
    "$tools/libfluid_call_probe.so" -- "${vmpk_cmd[@]}"
done

s_start=$(start_ms "$sonvirel_title" : "${sonvirel_cmd[@]}") || s_start=-
v_start=$(start_ms "$vmpk_title" write_vmpk_conf "${vmpk_cmd[@]}") || v_start=-
read -r s_rss s_cpu s_mapped s_stream <<<"$(idle_figures "${sonvirel_cmd[@]}")"
write_vmpk_conf
read -r v_rss v_cpu v_mapped v_stream <<<"$(idle_figures "${vmpk_cmd[@]}")"

notes() { awk -v w="$2" '$1 == w {print $2}' "$work/$1.log" | sort -un | paste -sd ' '; }
s_why=$(unverified sonvirel)
v_why=$(unverified vmpk)
[ "$v_mapped" = yes ] || v_why=${v_why:-"libfluidsynth was not loaded in the idle run"}
[ "$v_stream" = yes ] || v_why=${v_why:-"no PulseAudio stream of VMPK's in the idle run"}
[ "$s_mapped" = yes ] || s_why=${s_why:-"libfluidsynth was not loaded in the idle run"}
for who in Sonvirel VMPK; do
  lower=${who,,}
  why=$([ "$who" = VMPK ] && echo "$v_why" || echo "$s_why")
  stream=$([ "$who" = VMPK ] && echo "$v_stream" || echo "$s_stream")
  if [ -z "$why" ]; then
    echo "  $who verified: in every round libfluidsynth loaded, $(basename "$soundfont") loaded" \
      "by fluid_synth_sfload, a PulseAudio stream connected, every press a" \
      "fluid_synth_noteon (key $(notes "$lower" note)); PulseAudio stream while idle: $stream"
  else
    echo "  $who NOT verified, its figures are withheld: $why"
  fi
done

read -r s_med s_p99 s_min s_max <<<"$("$here/stats.py" summary "$work/sonvirel.ms")"
read -r v_med v_p99 v_min v_max <<<"$("$here/stats.py" summary "$work/vmpk.ms")"
# The first note of another instrument: median over the rounds, when every round had one.
s_first=$("$here/stats.py" median "$work/sonvirel.first")
v_first=$("$here/stats.py" median "$work/vmpk.first")
[ "$(wc -l <"$work/sonvirel.first")" -eq "$rounds" ] && ! grep -q lost "$work/sonvirel.first" || s_first=-
[ "$(wc -l <"$work/vmpk.first")" -eq "$rounds" ] && ! grep -q lost "$work/vmpk.first" || v_first=-
if [ -n "$s_why" ]; then
  s_start=- s_rss=- s_cpu=- s_med=- s_p99=- s_min=- s_max=- s_first=-
fi
if [ -n "$v_why" ]; then
  v_start=- v_rss=- v_cpu=- v_med=- v_p99=- v_min=- v_max=- v_first=-
fi

row() { printf '%-34s %10s %10s %8s  %s\n' "$1" "$2" "$3" "$("$here/stats.py" ratio "$2" "$3")" "$4"; }
printf '%-34s %10s %10s %8s  %s\n' "" Sonvirel VMPK ratio goal
row "start -> window mapped, ms" "$s_start" "$v_start" "<= 0.5x"
row "peak RSS, MiB" "$s_rss" "$v_rss" "<= 100 MiB (FluidR3), <= 60 MiB (TimGM6mb)"
row "CPU while idle, % of a core" "$s_cpu" "$v_cpu" "<= 0.5 %"
row "press -> note-on median, ms" "$s_med" "$v_med" "<= 0.8x"
row "press -> note-on p99, ms" "$s_p99" "$v_p99" "<= 3 ms"
# Where the time goes: until the program has read the press from its X connection (the X
# server, and waking the program's reader thread), and from there to the note-on (handing
# the event to the GUI thread, the toolkit, the handler; for Sonvirel the paint too).
part() {
  [ -z "$3" ] && [ -s "$work/$1.split" ] || { echo -; return; }
  awk -v c="$2" '{print $c}' "$work/$1.split" | "$here/stats.py" median
}
row "  press -> program reads it, median" "$(part sonvirel 1 "$s_why")" "$(part vmpk 1 "$v_why")" \
  "the X server's part"
row "  read -> note-on, median" "$(part sonvirel 2 "$s_why")" "$(part vmpk 2 "$v_why")" \
  "the program's part"
row "press -> note-on lowest, ms" "$s_min" "$v_min" ""
row "press -> note-on highest, ms" "$s_max" "$v_max" ""
row "first note of another instrument" "$s_first" "$v_first" \
  "median ms; programs $(notes sonvirel program) / $(notes vmpk program)"
# Only a program that goes out with the note has a gap to it; the highest over the rounds.
gap() {
  if [ -s "$work/$1.change" ] && [ -z "$2" ]; then
    "$here/stats.py" summary "$work/$1.change" | cut -d" " -f4
  else
    echo -
  fi
}
row "  its program change -> note-on" "$(gap sonvirel "$s_why")" "$(gap vmpk "$v_why")" \
  "highest ms; <= 1 ms (VMPK sends it at the switch)"
