#!/bin/sh
# Writes resources/melodies/MELO1 .. MELO5 from the sources in src/ and checks each
# script. With -v it also prints every piece bar by bar.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
out="$here/../../resources/melodies"
verbose=${1:-}

piece() {  # number, then the printer's options for that piece's metre
  n=$1
  shift
  python3 "$here/compose.py" "$here/src/melo$n.txt" "$out/MELO$n"
  printf 'MELO%s: ' "$n"
  if [ "$verbose" = "-v" ]; then
    echo
    python3 "$here/show.py" "$out/MELO$n" "$@"
  else
    python3 "$here/show.py" "$out/MELO$n" "$@" | tail -n 1
  fi
}

piece 1 --base 4 --metres 3/4
piece 2 --base 4 --metres "5/4 6/4 5/4 6/4 5/4 6/4 5/4 6/4 5/4 6/4 5/4 6/4 5/4 6/4 6/4" --flats
piece 3 --base 4 --metres 3/8 --pickup 8
piece 4 --base 2 --metres 2/4
piece 5 --base 4 --metres 4/4
