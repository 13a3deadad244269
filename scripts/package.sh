#!/usr/bin/env bash
# Installs what building the Debian package needs and builds it, alone in build/package:
#   scripts/package.sh    then: sudo apt install ./build/package/sonvirel_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh build package
cmake --workflow --preset package >/dev/null
ls build/package/sonvirel_*.deb
