#!/usr/bin/env bash
# Time from process start to the program's window being mapped (the sound module and
# the soundfont load once the window is up, and notes pressed meanwhile wait for
# them), and peak resident memory until the window is closed three seconds later,
# under Xvfb; VMPK's start beside it, the two taking turns, so that other work on the
# machine falls on both alike. Prints figures; judges nothing.
#
#   bench/startup.sh [EXECUTABLE]        default: build/default/sonvirel
#   RUNS=10 (the first is reported as cold, the median of the rest as warm)
#   SOUNDFONT=FILE VMPK plays      default: the system's TimGM6mb
#   VMPK=no                        Sonvirel alone
#   MAP_WAITER=path of map_waiter        default: build/bench/bench/map_waiter, built if missing
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
exe=$(realpath "${1:-$root/build/default/sonvirel}")
runs=${RUNS:-10}
waiter=${MAP_WAITER:-$root/build/bench/bench/map_waiter}

if [ -z "${SONVIREL_DESKTOP_DIR:-}" ]; then
  . "$here/ensure_packages.sh"
  ensure_packages display bench
  [ -x "$exe" ] || { echo "no executable at $exe (build it first)" >&2; exit 1; }
  if [ ! -x "$waiter" ]; then
    (cd "$root" && cmake --preset bench) >/dev/null
    (cd "$root" && cmake --build --preset bench --target map_waiter) >/dev/null
  fi
  # One X server for every run, and no audio server: the start is timed as on a
  # desktop whose sound comes later.
  MAP_WAITER=${MAP_WAITER:-$waiter} exec "$root/testing/with_servers.sh" \
    --display-only "$0" "$exe"
fi

work=$SONVIREL_DESKTOP_DIR/startup
mkdir -p "$work"
export QT_QPA_PLATFORM=xcb
soundfont=${SOUNDFONT:-/usr/share/sounds/sf2/TimGM6mb.sf2}
vmpk=${VMPK:-yes}
command -v vmpk >/dev/null || vmpk=no
. "$here/versus_vmpk_common.sh"

# The synthesizer lives in the sound module beside the executable (or installed below
# lib/sonvirel/modules); grep reads all of nm's output, as an early exit would break the pipe.
module=$(dirname "$exe")/sonvirel-sound.so
[ -e "$module" ] || module=$(dirname "$(dirname "$exe")")/lib/sonvirel/modules/sonvirel-sound.so
if nm -D "$module" 2>/dev/null | grep -c " T sonvirel_sound_module$" >/dev/null; then
  synth="built-in synthesizer in the sound module $module"
else
  synth="NO sound module beside the executable (it starts silent)"
fi
echo "startup: $exe"
echo "  $synth; Xvfb $DISPLAY, $runs runs, $(nproc) cores, load $(cut -d" " -f1-3 /proc/loadavg)"

# Both started alike, straight from map_waiter, which also reads their peak memory; a
# stay of three seconds lets the memory count the sound libraries, the soundfont and
# the window's programs, which load after the map.
times=()
rss=()
vmpk_times=()
vmpk_rss=()
for i in $(seq 1 "$runs"); do
  if [ "$vmpk" = yes ]; then
    write_vmpk_conf
    line=$("$waiter" --stay 3000 "$vmpk_title" -- vmpk 2>"$work/vmpk.$i") || true
    read -r what ms _ _ _ kb <<<"$line"
    if [ "$what" = mapped ]; then
      vmpk_times+=("$ms")
      vmpk_rss+=("$kb")
    else
      vmpk_times+=(-)
    fi
  fi
  line=$("$waiter" --stay 3000 Gammaro -- "$exe" 2>"$work/stderr.$i") || true
  read -r what ms _ status _ kb <<<"$line"
  if [ "$what" != mapped ]; then
    echo "  run $i: no window (${line:-map_waiter failed}); program said:" >&2
    sed 's/^/    /' "$work/stderr.$i" >&2
    exit 1
  fi
  times+=("$ms")
  rss+=("$kb")
  printf '  run %2d: window mapped after %7.1f ms, peak RSS %6.1f MB, exit %s\n' \
    "$i" "$ms" "$(awk -v k="$kb" 'BEGIN{print k/1024}')" "$status"
done
grep -v XDG_RUNTIME_DIR "$work/stderr.1" | sort -u | sed 's/^/  program said: /' || true

cold=${times[0]}
warm=$([ "$runs" -gt 1 ] && printf '%s\n' "${times[@]:1}" | "$here/stats.py" median || echo "$cold")
peak=$(printf '%s\n' "${rss[@]}" | sort -g | tail -n1)
printf 'cold start (run 1)           %8.1f ms\n' "$cold"
printf 'warm start (median of rest)  %8.1f ms   (goal <= 250 ms)\n' "$warm"
if [ "$vmpk" = yes ]; then
  # Both without an audio server: VMPK's FluidSynth finds none either.
  v_cold=${vmpk_times[0]}
  v_warm=$([ "$runs" -gt 1 ] && printf '%s\n' "${vmpk_times[@]:1}" | "$here/stats.py" median || echo "$v_cold")
  printf 'VMPK cold start (run 1)      %8s ms   ratio %s\n' "$v_cold" "$("$here/stats.py" ratio "$cold" "$v_cold")"
  printf 'VMPK warm start (median)     %8s ms   ratio %s (goal <= 0.25x)\n' "$v_warm" \
    "$("$here/stats.py" ratio "$warm" "$v_warm")"
fi
printf 'peak RSS (highest of runs)   %8.1f MB   (goal <= 80 MB)\n' "$(awk -v k="$peak" 'BEGIN{print k/1024}')"
if [ "${#vmpk_rss[@]}" -gt 0 ]; then
  v_peak=$(printf '%s\n' "${vmpk_rss[@]}" | sort -g | tail -n1)
  printf 'VMPK peak RSS (highest)      %8.1f MB\n' "$(awk -v k="$v_peak" 'BEGIN{print k/1024}')"
fi
