#pragma once

#include <cstdlib>

namespace sonvirel {

// Stops libjack from trying to start a server, which stalls for seconds. Changes the
// environment, so it runs before any other thread starts: the program calls it first,
// long before it loads the libraries. Without overwriting: whoever set it before us
// knows better.
inline void keepJackFromStartingAServer() { ::setenv("JACK_NO_START_SERVER", "1", 0); }

// Readies the process for the audio and MIDI libraries, once: keeps their own
// diagnostics off standard error (we say ourselves, in one line, when we stay silent).
// It runs on the sound module's loader thread beside the GUI thread, so it leaves the
// environment alone: keepJackFromStartingAServer has run before any thread.
void prepareAudioEnvironment();

} // namespace sonvirel
