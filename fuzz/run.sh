#!/bin/sh
# Builds the fuzz preset and runs each fuzzer for a bounded time (seconds as the first
# argument, 60 by default, for each). Exits non-zero when a fuzzer finds anything; the
# crashing input is then left in build/fuzz/.
set -eu
cd "$(dirname "$0")/.."
seconds="${1:-60}"

cmake --preset fuzz
# Only the fuzz targets: the rest of the tree has no business in this build.
cmake --build --preset fuzz --target script_line_fuzz midi_file_fuzz -j1

# New inputs go to the build folder; the seeds in the tree stay as they are.
work=build/fuzz/script_line_corpus
mkdir -p "$work"
build/fuzz/fuzz/script_line_fuzz -max_total_time="$seconds" -max_len=256 \
  -artifact_prefix=build/fuzz/ -print_final_stats=1 "$work" fuzz/corpus

# The MIDI reader starts from small files written here: a type 0 file with a tempo, a
# name and a chord in running status, and a type 1 file with a tempo track.
work=build/fuzz/midi_file_corpus
mkdir -p "$work"
printf 'MThd\000\000\000\006\000\000\000\001\001\364MTrk\000\000\000\037\000\377\121\003\007\241\040\000\377\003\002ab\000\220\074\144\000\100\132\201\000\074\000\000\100\000\000\377\057\000' \
  >"$work/seed_type0"
printf 'MThd\000\000\000\006\000\001\000\002\000\140MTrk\000\000\000\013\000\377\121\003\003\320\220\000\377\057\000MTrk\000\000\000\014\000\221\060\100\140\201\060\100\000\231\044\100\000' \
  >"$work/seed_type1"
build/fuzz/fuzz/midi_file_fuzz -max_total_time="$seconds" -max_len=4096 \
  -dict=fuzz/midi_file.dict -artifact_prefix=build/fuzz/midi_ -print_final_stats=1 "$work"
