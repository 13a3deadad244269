#!/usr/bin/env bash
# Runs a command with what the desktop tests need, and stops it all afterwards,
# whatever happens: Xvfb on a free display, and a PulseAudio server of our own with a
# null sink (pulse_server.sh). Everything lives in one temporary directory, HOME and
# XDG_RUNTIME_DIR included, so nothing of the user's or the machine's is touched.
# This is the one place that starts Xvfb; benchmarks that want no audio server ask
# for the display alone.
#   with_servers.sh [--display-only] COMMAND [ARGS...]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
audio=yes
if [ "${1:-}" = --display-only ]; then
  audio=no
  shift
fi
dir=$(mktemp -d "${TMPDIR:-/tmp}/sonvirel-desktop.XXXXXX")
xvfb_pid=

cleanup() {
  [ "$audio" = no ] || "$here/pulse_server.sh" stop "$dir" || true
  if [ -n "$xvfb_pid" ]; then
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
  fi
  rm -rf "$dir"
}
trap cleanup EXIT
trap 'exit 130' INT TERM HUP

# It tells its display number once it listens. Wide enough for the window at scale 2,
# which a screenshot can read only where it lies on the screen.
Xvfb -displayfd 3 -screen 0 2048x1280x24 -nolisten tcp 3>"$dir/display" 2>"$dir/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 200); do [ -s "$dir/display" ] && break; sleep 0.05; done
[ -s "$dir/display" ] || { echo "Xvfb did not start" >&2; cat "$dir/xvfb.log" >&2; exit 1; }

mkdir -m 700 "$dir/home" "$dir/runtime"
export DISPLAY=:$(head -n1 "$dir/display")
export HOME=$dir/home XDG_RUNTIME_DIR=$dir/runtime
if [ "$audio" = yes ]; then
  "$here/pulse_server.sh" start "$dir"
  export PULSE_SERVER=unix:$dir/pulse/runtime/native PULSE_CLIENTCONFIG=$dir/pulse/client.conf
fi
export SONVIREL_DESKTOP_DIR=$dir
# Children of ours must not find the user's session bus either.
export DBUS_SESSION_BUS_ADDRESS=disabled:
"$@"
