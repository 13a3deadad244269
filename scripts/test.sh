#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the suite as built for use,
# the desktop tests (the real program under Xvfb, heard through an audio server of its
# own: PulseAudio, then PipeWire with WirePlumber and its PulseAudio layer, as most
# desktops now run), the install tree and the Debian
# package, the suite again under AddressSanitizer and UndefinedBehaviorSanitizer and
# under ThreadSanitizer (with the desktop sound tests), a
# bounded fuzzing run of the script and MIDI file readers, the formatting check, and the builds others make (Release with
# GCC, the program with Clang), built but not run again.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh build run package test display audio
export QT_QPA_PLATFORM=offscreen

echo "== formatting"
scripts/check-format.sh

results=$(mktemp)
trap 'rm -f "$results"' EXIT

echo "== tests"
cmake --preset default >/dev/null
cmake --build --preset default
ctest --preset default | tee -a "$results"

# On a virtual machine PipeWire's own real-time thread stalls now and then for up to
# about 100 ms; the clean-sound rows count that stall as the machine's and judge it
# against the queue the program kept.
for server in pulseaudio pipewire; do
  echo "== desktop tests: the program itself on Xvfb, heard through its own ${server}"
  SONVIREL_AUDIO_SERVER=$server testing/with_servers.sh ctest --preset desktop |
    tee -a "$results"
done

echo "== install tree and package"
tests/install/check_install.sh build/default

echo "== tests under sanitizers"
cmake --preset sanitize >/dev/null
cmake --build --preset sanitize
ctest --preset sanitize | tee -a "$results"

# The threads where the deferred start and the shutdown meet the audio: the suites, and
# the desktop tests that sound and end (the default build's tests drive the program of
# this build). Qt and the audio libraries are not built with it; tests/tsan.supp
# leaves only reports in our code. The LilyPond round trip, like the desktop tests, starts
# programs from an instrumented test, which clang 14's ThreadSanitizer runtime cannot fork
# ("CHECK failed: tsan_rtl.cpp:234"): it runs in the default suite only.
echo "== tests under ThreadSanitizer"
cmake --preset tsan >/dev/null
cmake --build --preset tsan
ctest --preset tsan | tee -a "$results"
testing/with_servers.sh ctest --preset tsan-desktop | tee -a "$results"

echo "== fuzzing"
fuzz/run.sh "${SONVIREL_FUZZ_SECONDS:-60}"

echo "== builds others make: Release with GCC, the program with Clang"
for preset in release clang; do
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset"
done

# Every step above stops the script on a failure, so reaching here means all passed.
suites=$(sed -n 's/.*tests passed, 0 tests failed out of \([0-9]*\).*/\1/p' "$results" |
  awk '{ n += $1 } END { print n + 0 }')
echo "test suites: ${suites} passed, 0 failed"
