#!/usr/bin/env bash
# Runs a command with what the desktop tests need, and stops it all afterwards,
# whatever happens: Xvfb on a free display, an audio server of our own with a null
# sink, and a JACK server of our own on its dummy back-end, so
# that real MIDI ports exist without a sound card or an ALSA sequencer (the program's
# audio still goes to the PulseAudio socket, which it tries first). The audio server is
# PulseAudio (pulse_server.sh) or, with SONVIREL_AUDIO_SERVER=pipewire, PipeWire with
# its PulseAudio layer (pipewire_server.sh); either listens on the same socket, so the
# tests and recorders run unchanged, and the tests restart it through
# SONVIREL_AUDIO_SERVER_SCRIPT. Everything lives in one temporary directory, HOME and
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
case ${SONVIREL_AUDIO_SERVER:=pulseaudio} in
pulseaudio) server_script=$here/pulse_server.sh ;;
pipewire) server_script=$here/pipewire_server.sh ;;
*)
  echo "with_servers.sh: SONVIREL_AUDIO_SERVER is pulseaudio or pipewire, not '$SONVIREL_AUDIO_SERVER'" >&2
  exit 2
  ;;
esac
dir=$(mktemp -d "${TMPDIR:-/tmp}/sonvirel-desktop.XXXXXX")
xvfb_pid=
jack_pid=

cleanup() {
  [ "$audio" = no ] || "$server_script" stop "$dir" || true
  if [ -n "$jack_pid" ]; then
    kill "$jack_pid" 2>/dev/null || true
    wait "$jack_pid" 2>/dev/null || true
  fi
  if [ -n "$xvfb_pid" ]; then
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
  fi
  rm -rf "$dir"
}
trap cleanup EXIT
trap 'exit 130' INT TERM HUP

# It tells its display number once it listens. Wide enough for the window at scale 3
# (2796 x 1764), which a screenshot can read only where it lies on the screen.
Xvfb -displayfd 3 -screen 0 3072x1920x24 -nolisten tcp 3>"$dir/display" 2>"$dir/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 200); do [ -s "$dir/display" ] && break; sleep 0.05; done
[ -s "$dir/display" ] || { echo "Xvfb did not start" >&2; cat "$dir/xvfb.log" >&2; exit 1; }

mkdir -m 700 "$dir/home" "$dir/runtime"
export DISPLAY=:$(head -n1 "$dir/display")
export HOME=$dir/home XDG_RUNTIME_DIR=$dir/runtime
# The user's own XDG homes would take the program's settings and learned audio queue.
export XDG_CONFIG_HOME=$HOME/.config XDG_STATE_HOME=$HOME/.local/state \
  XDG_DATA_HOME=$HOME/.local/share XDG_CACHE_HOME=$HOME/.cache
if [ "$audio" = yes ]; then
  "$server_script" start "$dir"
  export SONVIREL_AUDIO_SERVER SONVIREL_AUDIO_SERVER_SCRIPT=$server_script
  export PULSE_SERVER=unix:$dir/pulse/runtime/native PULSE_CLIENTCONFIG=$dir/pulse/client.conf
  # A server name of our own: a user's JACK server, if any, stays out of it. Only a
  # test that wants MIDI ports names it (as JACK_DEFAULT_SERVER); to the others there
  # is no JACK, which would otherwise carry the sound when PulseAudio is stopped.
  export SONVIREL_JACK_SERVER=sonvirel-tests-$$ JACK_NO_START_SERVER=1
  # Real-time where the machine allows it (root, or RLIMIT_RTPRIO), as a desktop's JACK
  # runs: otherwise its thread waits behind busy cores and MIDI arrives late or not at all.
  if chrt -f 10 true 2>/dev/null; then
    jack_realtime=(--realtime --realtime-priority 10)
    echo "with_servers.sh: JACK runs real-time at priority 10" >"$dir/jack.log"
  else
    jack_realtime=(--no-realtime)
    echo "with_servers.sh: real-time refused here: JACK runs without it" >"$dir/jack.log"
  fi
  JACK_DEFAULT_SERVER=$SONVIREL_JACK_SERVER jackd "${jack_realtime[@]}" -d dummy -r 48000 -p 256 \
    >>"$dir/jack.log" 2>&1 &
  jack_pid=$!
  if ! JACK_DEFAULT_SERVER=$SONVIREL_JACK_SERVER jack_wait -w -t 10 >/dev/null 2>&1; then
    echo "with_servers.sh: JACK did not start; its log:" >&2
    cat "$dir/jack.log" >&2
    exit 1
  fi
  # For the tests that stop it, as a hung server would be.
  export SONVIREL_JACK_PID=$jack_pid
fi
export SONVIREL_DESKTOP_DIR=$dir
# Children of ours must not find the user's session bus either.
export DBUS_SESSION_BUS_ADDRESS=disabled:
"$@"
