#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the suite as built for use,
# the suite again under AddressSanitizer and UndefinedBehaviorSanitizer, a bounded
# fuzzing run of the script reader, and the formatting check.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
export QT_QPA_PLATFORM=offscreen

echo "== formatting"
scripts/check-format.sh

echo "== tests"
cmake --preset default >/dev/null
cmake --build --preset default
ctest --preset default

echo "== tests under sanitizers"
cmake --preset sanitize >/dev/null
cmake --build --preset sanitize
ctest --preset sanitize

echo "== fuzzing"
fuzz/run.sh "${SONVIREL_FUZZ_SECONDS:-60}"
