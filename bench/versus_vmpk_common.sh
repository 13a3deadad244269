# Sourced by the scripts that run Sonvirel beside VMPK (versus_vmpk.sh, clean_sound.sh,
# midi_in_latency.sh):
# how each is started, named and pressed, and how VMPK is configured. Needs $soundfont.

sonvirel_title=Gammaro

# A copy of Sonvirel in DIR, as DIR/sonvirel: a rebuild during the run must not mix two
# builds. Its sound module goes beside it, where the program looks first.
copy_sonvirel() {
  cp "$1" "$2/sonvirel"
  cp "$(dirname "$1")/sonvirel-sound.so" "$2/"
}
vmpk_title=${VMPK_TITLE:-Virtual MIDI Piano Keyboard}
# Where each is pressed: Sonvirel's key 60 (its window layout); in VMPK's first-run window
# of 88 keys from A0 (991 x 196), the white key 60, below its black keys, and the white
# key 62, one white key (991 / 52 pixels) to its right.
vmpk_key_60=448,180
vmpk_key_62=467,180

# VMPK 0.8.8 reads QSettings("vmpk.sourceforge.net", "VMPK"); drumstick's FluidSynth
# backend reads its own group there. Written afresh before every start, since VMPK
# rewrites the file when it closes: every run starts from the same settings. The MIDI
# input stays off (clicks are what these compare) unless the first argument is "net-in":
# midi_in_latency.sh plays VMPK from drumstick's network MIDI input (ipMIDI: UDP
# multicast to 225.0.0.37, port 21928 for its first input, whose name is the port),
# passed on to the output by MIDI thru, since VMPK itself only shows what comes in.
# FluidSynth's buffers stay drumstick's defaults.
vmpk_conf=$HOME/.config/vmpk.sourceforge.net/VMPK.conf
vmpk_net_midi_port=21928
write_vmpk_conf() {
  local input="InEnabled=false
InputDriver=" network=
  if [ "${1:-}" = net-in ]; then
    input="InEnabled=true
InputDriver=Network
InPort=$vmpk_net_midi_port
ThruEnabled=true"
    network="[Network]
address=225.0.0.37

"
  fi
  mkdir -p "$(dirname "$vmpk_conf")"
  cat >"$vmpk_conf" <<CONF
[Connections]
$input
OutputDriver=FluidSynth
OutPort=FluidSynth

${network}[FluidSynth]
AudioDriver=pulseaudio
InstrumentsDefinition=$soundfont
CONF
}

# Whether PID is a client of our PulseAudio server with a stream on its sink.
pulse_stream_of() {
  local client
  client=$(pactl list clients | awk -v pid="$1" '
    /^Client #/ {id = substr($2, 2)}
    /application.process.id/ {gsub(/"/, "", $3); if ($3 == pid) print id}' | head -n1)
  [ -n "$client" ] && pactl list short sink-inputs | awk -v c="$client" '$3 == c {f = 1} END {exit !f}'
}
