#!/usr/bin/env bash
# The program's command line, run as a user runs it: without a display and without
# QT_QPA_PLATFORM, so anything that reached for a window would fail here.
#   tests/app/command_line.sh EXECUTABLE VERSION SOUNDFONT
set -uo pipefail
exe=$1
version=$2
soundfont=$3

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# run ARGS... : runs the program with a clean display environment; sets status,
# out and err. SONVIREL_SOUNDFONT comes from $env_soundfont when set.
run() {
  local environment=(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u SONVIREL_SOUNDFONT)
  [ -n "${env_soundfont:-}" ] && environment+=("SONVIREL_SOUNDFONT=$env_soundfont")
  timeout 30 "${environment[@]}" "$exe" "$@" >"$work/out" 2>"$work/err"
  status=$?
  out=$(cat "$work/out")
  err=$(cat "$work/err")
}

printf 'C D E F G A H C\n' >"$work/notes.txt"
mkdir "$work/folder.sf2"

# A refusal: status 2, nothing on standard output, one line on standard error that
# starts with the program's name and names the problem.
refused() {
  local expected=$1
  shift
  run "$@"
  local lines
  lines=$(wc -l <"$work/err")
  [ "$status" -eq 2 ] || fail "$* (SONVIREL_SOUNDFONT=${env_soundfont:-}): status $status, not 2; said: $err"
  [ -z "$out" ] || fail "$*: printed to standard output: $out"
  [ "$lines" -eq 1 ] || fail "$*: $lines lines on standard error, not one: $err"
  [[ "$err" == "sonvirel: "*"$expected"* ]] || fail "$*: '$err' does not say '$expected'"
}

refused "Unknown option 'bogus'" --bogus
refused "Unknown option 'x'" -x
refused "Missing value after '--soundfont'" --soundfont
refused "unexpected argument 'b.mid'; one melody file at a time" a.mid b.mid
refused "--play and --practice exclude each other" --play --practice
# Practice: values out of range or not fitting the melody that starts (without FILE,
# Für Elise: an upbeat bar 0, then bars 1 to 125 as its repeats play them).
refused "the tempo must be 25 to 200 percent, not 0" --play --tempo 0
refused "the tempo must be 25 to 200 percent, not 1000" --practice --tempo 1000
refused "--tempo takes a whole percent from 25 to 200, not 'slow'" --play --tempo slow
refused "the loop's first bar 8 comes after its last bar 5" --play --bars 8-5
refused "the melody has bars 0 to 125; there is no bar 500" --play --bars 1-500
refused "the melody has bars 0 to 125; there is no bar -3" --play --bars -3-4
refused "--bars takes FROM-TO, such as 5-8, not '5'" --play --bars 5
refused "--part goes with --practice" --play --part left
refused "--in-time goes with --practice" --in-time
refused "the melody has no track 'Bass'" --practice --part Bass
refused "cannot read the soundfont /nonexistent/none.sf2: No such file or directory" \
  --soundfont /nonexistent/none.sf2
refused "cannot read the soundfont $work/folder.sf2: it is a folder" --soundfont "$work/folder.sf2"
refused "$work/notes.txt is not a soundfont (SF2 or SF3)" --soundfont "$work/notes.txt"
refused "unknown audio driver 'nosuch'; this FluidSynth offers alsa, jack" --audio-driver nosuch
refused "unknown audio driver 'file'" --audio-driver file
refused "unknown audio driver ''" --audio-driver ""
# --output and --input: forms that name no port. Without a JACK server or a sequencer
# here only device 0 exists, and no input; the forms that find one are in
# app_port_choice and the desktop suite.
refused "Missing value after '--output'" --output
refused "no MIDI output 1; there are 1, numbered from 0" --output 1
refused "no MIDI output's name contains 'no such port'" --output "no such port"
refused "no MIDI output named ''" --output ""
refused "is not a soundfont" --output 0 --soundfont "$work/notes.txt"
refused "Missing value after '--input'" --input
refused "no MIDI input 0; there are 0, numbered from 0" --input 0
refused "no MIDI input's name contains 'keys'" --input keys
# Melody files that do not open: one line naming the file and the problem, before any
# window. A pipe is refused unread: reading it would wait for a writer.
printf 'MThd\000\000\000\006\000\000\000\001\001\364' >"$work/cut.mid"
printf 'MThd\000\000\000\006\000\000\000\001\001\364MTrk\000\000\000\007\000\377\121\003\000\000\000' \
  >"$work/tempo0.mid"
printf '\211PNG\r\n' >"$work/picture.mid"
mkfifo "$work/pipe.mid"
refused "$work/none.mid: does not exist" "$work/none.mid"
refused "$work/cut.mid: is truncated" "$work/cut.mid"
refused "$work/tempo0.mid: sets a tempo of zero" --play "$work/tempo0.mid"
refused "$work/picture.mid: is not a MIDI file" "$work/picture.mid"
refused "$work/pipe.mid: is not a file" "$work/pipe.mid"
refused "$work/folder.sf2: is not a file" --practice "$work/folder.sf2"
refused "$work/notes.txt: is neither a MIDI file nor a melody script with notes" "$work/notes.txt"
# Checked before the listing too: nothing is listed with a soundfont it cannot use.
refused "is not a soundfont" --list-devices --soundfont "$work/notes.txt"
env_soundfont="$work/notes.txt" refused "SONVIREL_SOUNDFONT: $work/notes.txt is not a soundfont" \
  --list-devices
# With no option at all the program would go on to its window, which fails here.
env_soundfont=/nonexistent/none.sf2 refused "SONVIREL_SOUNDFONT: cannot read the soundfont"
# The option wins over the environment, so a stale variable does not stand in the way.
env_soundfont=/nonexistent/none.sf2 run --soundfont "$soundfont" --list-devices
[ "$status" -eq 0 ] || fail "--soundfont over a bad SONVIREL_SOUNDFONT: status $status: $err"

run --version
[ "$status" -eq 0 ] && [ "$out" = "sonvirel $version" ] && [ -z "$err" ] ||
  fail "--version: status $status, printed '$out', said '$err'"

for help in --help -h; do
  run "$help"
  [ "$status" -eq 0 ] && [ -z "$err" ] || fail "$help: status $status, said '$err'"
  [[ "$out" == "Usage: sonvirel [options]"* ]] || fail "$help: no usage line: $out"
  for option in --help --version "--soundfont <FILE>" "--audio-driver <NAME>" --list-devices \
    "--output <PORT>" "--input <PORT>" --play --practice "[FILE]" SONVIREL_SOUNDFONT \
    pulseaudio; do
    [[ "$out" == *"$option"* ]] || fail "$help does not mention $option"
  done
done

# The listing: the synthesizer first with what it plays with, then the system's ports.
check_listing() {
  local what=$1
  [ "$status" -eq 0 ] || fail "$what: status $status; said: $err"
  [ "$(sed -n 1p "$work/out")" = "0: Sonvirel GM Synthesizer" ] ||
    fail "$what: first line is not the synthesizer: $out"
  grep -q '^   soundfont: /' "$work/out" || fail "$what: no soundfont line: $out"
  grep -q '^   audio driver: ' "$work/out" || fail "$what: no audio driver line: $out"
  if grep -q '^   audio driver: none$' "$work/out"; then
    grep -q '^   silent: ' "$work/out" || fail "$what: silent without a reason: $out"
  fi
  # The inputs last; none here, without a JACK server or a sequencer.
  [ "$(tail -n 1 "$work/out")" = "MIDI inputs: none" ] || fail "$what: no inputs line last: $out"
  # Devices from 1 on are numbered in order.
  local expected=1 number
  for number in $(sed -n 's/^\([0-9][0-9]*\): .*/\1/p' "$work/out" | tail -n +2); do
    [ "$number" -eq "$expected" ] || fail "$what: device $number where $expected belongs: $out"
    expected=$((expected + 1))
  done
}

run --list-devices
check_listing "--list-devices"
echo "--list-devices said:"
sed 's/^/  /' "$work/out"

run --list-devices --soundfont "$soundfont"
check_listing "--list-devices --soundfont"
grep -qx "   soundfont: $soundfont" "$work/out" || fail "the chosen soundfont is not listed: $out"

env_soundfont=$soundfont run --list-devices
grep -qx "   soundfont: $soundfont" "$work/out" ||
  fail "the soundfont from SONVIREL_SOUNDFONT is not listed: $out"

# A named driver is the only one tried: it plays through it or stays silent saying so.
run --list-devices --audio-driver jack
check_listing "--list-devices --audio-driver jack"
grep -qx "   audio driver: jack" "$work/out" ||
  grep -qx "   silent: the audio driver jack could not be opened" "$work/out" ||
  fail "--audio-driver jack: another driver or no reason: $out"

# --practice prints each pass's result line; nobody plays here, so every note of bar 1's
# right hand is missed.
timeout 6 env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=offscreen "$exe" --practice --in-time \
  --bars 1-1 --tempo 200 >"$work/out" 2>"$work/err"
first=$(head -n 1 "$work/out")
[ "$first" = "Im Takt: 0 von 6 · zu früh: 0 · zu spät: 0 · verpasst: 6 · falsche Tasten: 0" ] ||
  fail "--practice --in-time printed '$first'; said: $(cat "$work/err")"

# Without its sound module beside it (or installed), the program still starts, silent
# and saying why; the options that ask about devices refuse, saying why.
mkdir "$work/alone"
cp "$exe" "$work/alone/sonvirel"
exe=$work/alone/sonvirel
for option in --list-devices "--output 0" "--input 0" "--audio-driver alsa"; do
  # shellcheck disable=SC2086 # the option and its value
  refused "the sound module would not load: no sonvirel-sound.so in $work/alone or" $option
done
run --version
[ "$status" -eq 0 ] && [ "$out" = "sonvirel $version" ] || fail "--version without the module: $err"
timeout 5 env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=offscreen "$exe" >"$work/out" 2>"$work/err"
status=$?
[ "$status" -eq 124 ] || fail "the window without the module ended with status $status: $(cat "$work/err")"
grep -q "^Sonvirel plays no sound: its sound module would not load (no sonvirel-sound.so in" \
  "$work/err" || fail "the window without the module did not say why it is silent: $(cat "$work/err")"

if [ "$failures" -ne 0 ]; then
  echo "$failures failures"
  exit 1
fi
echo "command line: all checks passed"
