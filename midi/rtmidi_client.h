#pragma once

#include <RtMidi.h>

#include <memory>

namespace sonvirel {

// The name the program's MIDI clients go by.
inline constexpr const char* MidiClientName = "Sonvirel";

// A client of the system's MIDI on that API, silent on errors; null when the API is
// not there (no ALSA sequencer, no JACK server). Never throws.
std::unique_ptr<RtMidiOut> connectOutputClient(RtMidi::Api api);
std::unique_ptr<RtMidiIn> connectInputClient(RtMidi::Api api);

// The APIs tried, in order: the ALSA sequencer, then JACK.
inline constexpr RtMidi::Api MidiApis[] = {RtMidi::LINUX_ALSA, RtMidi::UNIX_JACK};

} // namespace sonvirel
