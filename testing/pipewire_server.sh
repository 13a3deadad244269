#!/usr/bin/env bash
# A headless PipeWire of the desktop tests' own, as Debian 12's, Ubuntu's and Fedora's
# desktops run it: pipewire, WirePlumber as its session manager, and pipewire-pulse,
# whose PulseAudio socket lies where pulse_server.sh puts PulseAudio's, so the tests
# and the recorders work unchanged. One null sink "heard" whose monitor the tests
# record. Everything lives inside DIR: runtime directory, configuration, state, HOME.
#   pipewire_server.sh start DIR    returns once pactl answers through pipewire-pulse
#   pipewire_server.sh stop DIR     returns once all three have gone
#   pipewire_server.sh mark DIR     a mark in the servers' logs, for counts:
#   pipewire_server.sh counts DIR MARK
#     what the logs tell since the mark: "playback N" dry spells of playback streams
#     (the sink then plays silence), "graph N" cycles the graph did not finish in time,
#     "recording N" overruns of recording streams (sound a recorder lost), "slowest MS"
#     the longest of those cycles: how long the server's own thread stalled
# The tests restart it with stop and start while the program plays.
set -euo pipefail
action=$1
dir=$2
base=$dir/pipewire
# The runtime directory with_servers.sh gives every client: native PipeWire clients find
# the server there as on a desktop.
runtime=$dir/runtime
pulse_runtime=$dir/pulse/runtime
# Stopped in this order: the clients before the server they talk to.
daemons=(pipewire-pulse wireplumber pipewire)

private=(env -u DISPLAY -u WAYLAND_DISPLAY -u PIPEWIRE_REMOTE DBUS_SESSION_BUS_ADDRESS=disabled:
  HOME="$base/home" XDG_RUNTIME_DIR="$runtime" PIPEWIRE_RUNTIME_DIR="$runtime"
  XDG_CONFIG_HOME="$base/config" XDG_STATE_HOME="$base/state" XDG_DATA_HOME="$base/data"
  PULSE_RUNTIME_PATH="$pulse_runtime" PULSE_CLIENTCONFIG="$dir/pulse/client.conf"
  PULSE_SERVER="unix:$pulse_runtime/native")

write_config() {
  mkdir -p -m 700 "$base" "$runtime" "$base/home" "$base/state" "$base/data" "$dir/pulse" \
    "$pulse_runtime"
  mkdir -p "$base/config/pipewire/pipewire.conf.d" "$base/config/pipewire/pipewire-pulse.conf.d" \
    "$base/config/wireplumber/main.lua.d" "$base/config/wireplumber/bluetooth.lua.d"
  # The sink lingers: it is there before any client and stays when they leave.
  cat >"$base/config/pipewire/pipewire.conf.d/heard.conf" <<'CONF'
context.objects = [
  { factory = adapter
    args = {
      factory.name = support.null-audio-sink
      node.name = heard
      node.description = heard
      media.class = Audio/Sink
      audio.rate = 48000
      audio.position = [ FL FR ]
      monitor.channel-volumes = true
      object.linger = true
    }
  }
]
CONF
  cat >"$base/config/pipewire/pipewire-pulse.conf.d/socket.conf" <<CONF
pulse.properties = {
  server.address = [ "unix:$pulse_runtime/native" ]
}
CONF
  # No sound cards, cameras or Bluetooth: the null sink is the only device. No Flatpak
  # portal either: it is the one part of WirePlumber that cannot go without D-Bus.
  cat >"$base/config/wireplumber/main.lua.d/51-headless.lua" <<'LUA'
alsa_monitor.enabled = false
v4l2_monitor.enabled = false
libcamera_monitor.enabled = false
default_access.properties["enable-flatpak-portal"] = false
LUA
  printf 'bluez_monitor.enabled = false\n' >"$base/config/wireplumber/bluetooth.lua.d/51-headless.lua"
  printf 'autospawn = no\n' >"$dir/pulse/client.conf"
}

launch() {
  local name=$1
  shift
  "${private[@]}" "$name" "$@" </dev/null >>"$base/$name.log" 2>&1 &
  echo $! >"$base/$name.pid"
}

start() {
  write_config
  rm -f "$pulse_runtime/native"
  # Graph xruns go to its log.
  PIPEWIRE_DEBUG="${SONVIREL_PIPEWIRE_DEBUG:-2,pw.node:4}" launch pipewire
  for _ in $(seq 200); do [ -S "$runtime/pipewire-0" ] && break; sleep 0.05; done
  launch wireplumber
  # Its stream messages (underruns among them) go to its log, for the tests to count.
  PIPEWIRE_DEBUG="${SONVIREL_PIPEWIRE_PULSE_DEBUG:-2,mod.protocol-pulse:4}" launch pipewire-pulse
  # pactl answers as soon as pipewire-pulse listens; the sink must be there too, and be
  # the default, which WirePlumber makes it.
  for _ in $(seq 300); do
    if "${private[@]}" pactl get-default-sink 2>/dev/null | grep -qx heard; then return 0; fi
    sleep 0.05
  done
  echo "pipewire_server.sh: PipeWire did not start; its logs:" >&2
  for name in "${daemons[@]}"; do
    echo "-- $name" >&2
    cat "$base/$name.log" >&2 || true
  done
  stop
  return 1
}

stop_one() {
  local file=$base/$1.pid pid
  [ -s "$file" ] || return 0
  pid=$(cat "$file")
  if kill "$pid" 2>/dev/null; then
    for _ in $(seq 100); do
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.05
    done
    kill -KILL "$pid" 2>/dev/null || true
  fi
  rm -f "$file"
}

stop() {
  for name in "${daemons[@]}"; do stop_one "$name"; done
  # pipewire-pulse leaves its pid file behind; pulse_server.sh would take it for its own.
  rm -f "$pulse_runtime/pid"
}

log_size() { stat -c %s "$base/$1.log" 2>/dev/null || echo 0; }

mark() { echo "$(log_size pipewire-pulse),$(log_size pipewire)"; }

# The log of NAME from byte FROM on (from the start where it is shorter: written anew).
log_since() {
  local file=$base/$1.log
  [ -f "$file" ] || return 0
  if [ "$(log_size "$1")" -lt "$2" ]; then cat "$file"; else tail -c +$(($2 + 1)) "$file"; fi
}

# pipewire-pulse says "underrun" at every cycle a playback stream has too little for,
# and "stream_send_started" when it has enough again (also at its very start, before
# which it is not dry but filling): one spell is the run between. Counted are the spells
# that begin past byte FROM of its log, read from its start to know what was under way.
spells() {
  local file=$base/pipewire-pulse.log from=$1
  [ -f "$file" ] || { echo 0; return; }
  [ "$(log_size pipewire-pulse)" -ge "$from" ] || from=0
  LC_ALL=C awk -v from="$from" '
    function stream_of(line, after) {
      sub(".*" after, "", line)
      sub(/[^0-9a-f].*/, "", line)
      return line
    }
    { at += length($0) + 1 }
    index($0, "stream_send_started()") { dry[stream_of($0, "stream 0x")] = 0 }
    index($0, "underrun read:") {
      stream = stream_of($0, "\\] 0x")
      if (stream in dry && !dry[stream] && at > from) ++n
      dry[stream] = 1
    }
    END { print n + 0 }' "$file"
}

counts() {
  local pulse_from graph_from
  IFS=, read -r pulse_from graph_from <<<"$1"
  echo "playback $(spells "$pulse_from")"
  echo "graph $(log_since pipewire "$graph_from" | grep -cE 'XRun!|graph not finished' || true)"
  echo "recording $(log_since pipewire-pulse "$pulse_from" | grep -c 'overrun write:' || true)"
  # After a cycle not finished the driver's state tells, in ns, how long it took. The
  # very first cycle of a server counts from its start: no measure.
  echo "slowest $(log_since pipewire "$graph_from" | LC_ALL=C awk '
    index($0, "graph not finished") { driver = $0; sub(/.*\(/, "", driver); sub(/\).*/, "", driver); next }
    driver != "" && index($0, "(" driver ") state:") && match($0, /process:[0-9]+/) {
      ms = substr($0, RSTART + 8, RLENGTH - 8) / 1e6
      if (ms < 10000 && ms > worst) worst = ms
      driver = ""
    }
    END { printf "%.0f\n", worst }')"
}

case $action in
start) start ;;
stop) stop ;;
mark) mark ;;
counts) counts "$3" ;;
*) echo "usage: $0 start|stop|mark DIR, or counts DIR MARK" >&2; exit 2 ;;
esac
