#!/usr/bin/env bash
# A headless PipeWire of the desktop tests' own, as Debian 12's, Ubuntu's and Fedora's
# desktops run it: pipewire, WirePlumber as its session manager, and pipewire-pulse,
# whose PulseAudio socket lies where pulse_server.sh puts PulseAudio's, so the tests
# and the recorders work unchanged. One null sink "heard" whose monitor the tests
# record. Everything lives inside DIR: runtime directory, configuration, state, HOME.
#   pipewire_server.sh start DIR    returns once pactl answers through pipewire-pulse
#   pipewire_server.sh stop DIR     returns once all three have gone
# The tests restart it with stop and start while the program plays.
set -euo pipefail
action=$1
dir=$2
base=$dir/pipewire
runtime=$base/runtime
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
  launch pipewire
  for _ in $(seq 200); do [ -S "$runtime/pipewire-0" ] && break; sleep 0.05; done
  launch wireplumber
  launch pipewire-pulse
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

case $action in
start) start ;;
stop) stop ;;
*) echo "usage: $0 start|stop DIR" >&2; exit 2 ;;
esac
