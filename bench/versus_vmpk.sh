#!/usr/bin/env bash
# Sonvirel beside VMPK (Debian's vmpk, on FluidSynth too) in one run, on one Xvfb and
# one PulseAudio null sink (tests/desktop/support/with_servers.sh), each with the same
# soundfont: start until the window is mapped, peak resident memory, and CPU while the
# window is open and nothing sounds. Prints each figure and its ratio to VMPK; judges
# nothing.
#
#   bench/versus_vmpk.sh [EXECUTABLE]    default: build/default/app/sonvirel
#   SOUNDFONT=FILE    default: FluidR3_GM (Debian's fluid-soundfont-gm, which the script
#                     does not install: it would become the system's default soundfont)
#   RUNS=5 starts of each; IDLE_SECONDS=20 of idle CPU after SETTLE_SECONDS=5
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
exe=$(realpath "${1:-$root/build/default/app/sonvirel}")
soundfont=${SOUNDFONT:-/usr/share/sounds/sf2/FluidR3_GM.sf2}
runs=${RUNS:-5}
idle=${IDLE_SECONDS:-20}
settle=${SETTLE_SECONDS:-5}
waiter=${MAP_WAITER:-$root/build/bench/bench/map_waiter}

if [ -z "${SONVIREL_DESKTOP_DIR:-}" ]; then
  . "$here/ensure_packages.sh"
  ensure_packages display audio bench
  [ -x "$exe" ] || { echo "no executable at $exe (build it first)" >&2; exit 1; }
  [ -r "$soundfont" ] || {
    echo "no soundfont at $soundfont (install fluid-soundfont-gm, or set SOUNDFONT)" >&2
    exit 1
  }
  if [ ! -x "$waiter" ]; then
    cmake -S "$root" -B "$root/build/bench" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
    cmake --build "$root/build/bench" --target map_waiter -j1 >/dev/null
  fi
  export MAP_WAITER=$waiter
  exec "$root/tests/desktop/support/with_servers.sh" "$0" "$exe"
fi

# From here on inside the servers' private HOME.
export QT_QPA_PLATFORM=xcb
vmpk_conf="$HOME/.config/vmpk.sourceforge.net/VMPK-Virtual MIDI Piano Keyboard.conf"
mkdir -p "$(dirname "$vmpk_conf")"
cat >"$vmpk_conf" <<EOF
[Connections]
InputDriver=
OutputDriver=FluidSynth
[FluidSynth]
AudioDriver=pulseaudio
InstrumentsDefinition=$soundfont
EOF

sonvirel_cmd=("$exe" --soundfont "$soundfont")
vmpk_cmd=(vmpk)
sonvirel_title=Gammaro
vmpk_title=${VMPK_TITLE:-Virtual MIDI Piano Keyboard}

median() { printf '%s\n' "$@" | sort -g | awk '{a[NR]=$1} END {print (NR%2) ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2}'; }
ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }

# Median milliseconds from start to the mapped window over $runs starts.
start_ms() {
  local title=$1 times=() line what ms
  shift
  for _ in $(seq "$runs"); do
    line=$("$waiter" "$title" -- "$@" 2>/dev/null) || true
    read -r what ms _ <<<"$line"
    [ "$what" = mapped ] || { echo "no window \"$title\": ${line:-map_waiter failed}" >&2; return 1; }
    times+=("$ms")
  done
  median "${times[@]}"
}

# "peak-RSS-MiB idle-CPU-percent" of one run left alone after it settled.
idle_figures() {
  "$@" >/dev/null 2>&1 &
  local pid=$! hz before after
  hz=$(getconf CLK_TCK)
  sleep "$settle"
  before=$(ticks "$pid")
  sleep "$idle"
  after=$(ticks "$pid")
  local hwm
  hwm=$(awk '/^VmHWM/ {print $2}' "/proc/$pid/status")
  kill "$pid"
  wait "$pid" 2>/dev/null || true
  awk -v k="$hwm" -v t=$((after - before)) -v hz="$hz" -v s="$idle" \
    'BEGIN {printf "%.1f %.2f\n", k / 1024, 100 * t / hz / s}'
}

echo "versus_vmpk: $exe beside $(dpkg-query -W -f '${Package} ${Version}' vmpk)"
echo "  soundfont $soundfont; $runs starts each; idle $idle s after $settle s;" \
  "$(nproc) cores, load $(cut -d" " -f1-3 /proc/loadavg)"
s_start=$(start_ms "$sonvirel_title" "${sonvirel_cmd[@]}")
v_start=$(start_ms "$vmpk_title" "${vmpk_cmd[@]}")
read -r s_rss s_cpu <<<"$(idle_figures "${sonvirel_cmd[@]}")"
read -r v_rss v_cpu <<<"$(idle_figures "${vmpk_cmd[@]}")"

ratio() { awk -v a="$1" -v b="$2" 'BEGIN {if (b > 0) printf "%.2fx", a / b; else print "-"}'; }
printf '%-34s %10s %10s %8s  %s\n' "" Sonvirel VMPK ratio goal
printf '%-34s %10s %10s %8s  %s\n' "start -> window mapped, ms" "$s_start" "$v_start" \
  "$(ratio "$s_start" "$v_start")" "<= 0.5x"
printf '%-34s %10s %10s %8s  %s\n' "peak RSS, MiB" "$s_rss" "$v_rss" \
  "$(ratio "$s_rss" "$v_rss")" "<= 100 MiB (FluidR3), <= 60 MiB (TimGM6mb)"
printf '%-34s %10s %10s %8s  %s\n' "CPU while idle, % of a core" "$s_cpu" "$v_cpu" \
  "$(ratio "$s_cpu" "$v_cpu")" "<= 0.5 %"
