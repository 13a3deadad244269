#pragma once

namespace sonvirel {

// Readies the process for the audio and MIDI libraries, once: keeps their own
// diagnostics off standard error (we say ourselves, in one line, when we stay
// silent) and stops libjack from trying to start a server, which stalls for
// seconds. Changes the environment, so it runs before any other thread starts.
void prepareAudioEnvironment();

} // namespace sonvirel
