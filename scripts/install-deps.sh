#!/usr/bin/env bash
# Installs the Debian 12 packages of the groups given (see scripts/packages.txt):
#   scripts/install-deps.sh [GROUP...]     default: build run
# Does nothing when everything is present already, so it is cheap to call every time.
set -euo pipefail
list="$(dirname "$0")/packages.txt"

groups=("$@")
[ ${#groups[@]} -eq 0 ] && groups=(build run)

packages=()
for group in "${groups[@]}"; do
  found=$(sed -n "s/^${group}:[[:space:]]*//p" "$list")
  if [ -z "$found" ]; then
    echo "install-deps.sh: no package group '${group}' in ${list}" >&2
    exit 2
  fi
  for name in $found; do packages+=("$name"); done
done

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
echo "Installing: ${missing[*]}"
$sudo apt-get update -q
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
