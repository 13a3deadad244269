#!/usr/bin/env bash
# Installs the Debian 12 packages that building, running and testing need.
# Does nothing when everything is present already, so it is cheap to call every time.
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config clang-format
  qt6-base-dev qt6-qpa-plugins libgl-dev
  libfluidsynth-dev librtmidi-dev libasound2-dev libjack-jackd2-dev
  timgm6mb-soundfont
  fonts-dejavu-core fonts-liberation
)
# The sanitizer and fuzzing runs of the test command use clang's runtime.
packages+=(clang libclang-rt-14-dev)
# Screenshots and the real-window benchmarks run under a virtual display.
packages+=(xvfb xauth)
# The desktop tests drive the real program through the X server (XTest) and listen
# to it on a PulseAudio server of their own with a null sink (parec records it).
packages+=(libx11-dev libxtst-dev pulseaudio pulseaudio-utils)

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
