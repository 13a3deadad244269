#!/bin/sh
# Builds the fuzz preset and runs the script-line fuzzer for a bounded time (seconds as
# the first argument, 60 by default). Exits non-zero when the fuzzer finds anything;
# the crashing input is then left in build/fuzz/.
set -eu
cd "$(dirname "$0")/.."
seconds="${1:-60}"

cmake --preset fuzz
# Only the fuzz target: the rest of the tree has no business in this build.
cmake --build --preset fuzz --target script_line_fuzz -j1

# New inputs go to the build folder; the seeds in the tree stay as they are.
work=build/fuzz/script_line_corpus
mkdir -p "$work"
build/fuzz/fuzz/script_line_fuzz -max_total_time="$seconds" -max_len=256 \
  -artifact_prefix=build/fuzz/ -print_final_stats=1 "$work" fuzz/corpus
