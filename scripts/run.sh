#!/usr/bin/env bash
# Installs what building and running need, builds, and starts the program.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh build run
cmake --preset default >/dev/null
cmake --build --preset default --target sonvirel
exec build/default/sonvirel "$@"
