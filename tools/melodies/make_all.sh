#!/bin/sh
# Engraves each melody from its LilyPond source, keeps the MIDI file LilyPond wrote
# beside the source, and rewrites resources/melodies/MELO1 .. MELO5 from it. The
# printed scores (PNG) go to build/melody-scores/ to be compared with the editions.
# With -v it also prints every script bar by bar. Needs lilypond and python3-mido.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
root="$here/../.."
out="$root/resources/melodies"
scores="$root/build/melody-scores"
verbose=${1:-}
mkdir -p "$scores"

piece() {  # number, then the printer's options for that piece's metre
  n=$1
  shift
  lilypond -s --png -o "$scores/melo$n" "$here/melo$n.ly"
  cp "$scores/melo$n.midi" "$here/melo$n.midi"
  /usr/bin/python3 "$here/script_from_midi.py" "$here/melo$n.midi" "$out/MELO$n"
  printf 'MELO%s: ' "$n"
  if [ "$verbose" = "-v" ]; then
    echo
    python3 "$here/show.py" "$out/MELO$n" "$@"
  else
    python3 "$here/show.py" "$out/MELO$n" "$@" | tail -n 1
  fi
}

piece 1 --base 4 --metres 3/4
piece 2 --base 4 --metres "5/4 6/4 5/4 6/4 5/4 6/4 5/4 6/4 6/4 6/4 5/4 6/4" --flats
piece 3 --base 4 --metres 3/8 --pickup 8
piece 4 --base 2 --metres 2/4
piece 5 --base 4 --metres 4/4
