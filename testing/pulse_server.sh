#!/usr/bin/env bash
# A PulseAudio server of the desktop tests' own, kept inside DIR: its socket, state,
# configuration and HOME, with one null sink "heard" whose monitor the tests record.
#   pulse_server.sh start DIR    returns once the server answers
#   pulse_server.sh stop DIR     returns once it has gone
#   pulse_server.sh mark DIR     a mark in the server's log, for counts:
#   pulse_server.sh counts DIR MARK
#     what the log tells since the mark: "playback N" underruns of playback streams
#     (the sink then plays silence), "graph 0" (PulseAudio has no graph of its own), and
#     "recording N" times a recording stream's queue was full (sound a recorder lost),
#     "slowest 0" (nor does it log how long its thread stalled)
# The tests restart it with stop and start while the program plays.
set -euo pipefail
action=$1
dir=$2
runtime=$dir/pulse/runtime

# pulseaudio runs as root too (CI does) with a warning; --system would want a
# system-wide daemon user and paths outside DIR.
start() {
  mkdir -p -m 700 "$dir/pulse" "$runtime" "$dir/pulse/state" "$dir/pulse/config" \
    "$dir/pulse/home"
  # No rewinds: after each underrun of the program's 5 ms stream they put the null sink
  # hundreds of milliseconds ahead of the clock, and writes to it then waited for seconds.
  cat >"$dir/pulse/server.pa" <<PA
load-module module-native-protocol-unix socket=$runtime/native auth-anonymous=1
load-module module-null-sink sink_name=heard rate=48000 channels=2 norewinds=1
set-default-sink heard
PA
  printf 'autospawn = no\n' >"$dir/pulse/client.conf"
  # No D-Bus and no display: a session bus would be started for it and left running.
  # Server and clients alike keep their cookie and runtime links in DIR, not in ~.
  private=(env -u DISPLAY DBUS_SESSION_BUS_ADDRESS=disabled: HOME="$dir/pulse/home"
    XDG_RUNTIME_DIR="$runtime" PULSE_RUNTIME_PATH="$runtime"
    PULSE_STATE_PATH="$dir/pulse/state" PULSE_CONFIG_PATH="$dir/pulse/config"
    PULSE_CLIENTCONFIG="$dir/pulse/client.conf" PULSE_SERVER="unix:$runtime/native")
  # At the debug level it names every underrun, which the tests count.
  "${private[@]}" pulseaudio -n -F "$dir/pulse/server.pa" --daemonize=no --exit-idle-time=-1 \
    --use-pid-file=yes --log-level=${SONVIREL_PULSE_LOG_LEVEL:-debug} --log-target="file:$dir/pulse/server.log" \
    </dev/null >/dev/null 2>&1 &
  for _ in $(seq 200); do
    if "${private[@]}" pactl info >/dev/null 2>&1; then return 0; fi
    sleep 0.05
  done
  echo "pulse_server.sh: PulseAudio did not start; its log:" >&2
  cat "$dir/pulse/server.log" >&2 || true
  return 1
}

stop() {
  [ -s "$runtime/pid" ] || return 0
  local pid
  pid=$(cat "$runtime/pid")
  kill "$pid" 2>/dev/null || { rm -f "$runtime/pid"; return 0; }
  for _ in $(seq 100); do
    kill -0 "$pid" 2>/dev/null || { rm -f "$runtime/pid"; return 0; }
    sleep 0.05
  done
  kill -KILL "$pid" 2>/dev/null || true
  rm -f "$runtime/pid"
}

log=$dir/pulse/server.log
mark() { stat -c %s "$log" 2>/dev/null || echo 0; }

# The log from byte FROM on (from the start where it is shorter: written anew).
log_since() {
  [ -f "$log" ] || return 0
  if [ "$(mark)" -lt "$1" ]; then cat "$log"; else tail -c +$(($1 + 1)) "$log"; fi
}

# Once a spell: "Implicit underrun of 'NAME'" (or "Actual"); a drain is no underrun.
counts() {
  echo "playback $(log_since "$1" | grep -cE "(Implicit|Actual) underrun of '" || true)"
  echo "graph 0"
  echo "recording $(log_since "$1" | grep -c 'Failed to push data into queue' || true)"
  echo "slowest 0"
}

case $action in
start) start ;;
stop) stop ;;
mark) mark ;;
counts) counts "$3" ;;
*) echo "usage: $0 start|stop|mark DIR, or counts DIR MARK" >&2; exit 2 ;;
esac
