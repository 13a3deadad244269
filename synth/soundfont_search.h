#pragma once

#include <string>
#include <vector>

namespace sonvirel {

// Where a General MIDI soundfont may be, best first: FluidSynth's own default
// (given, as the library was built with it), then what Debian-like systems install.
std::vector<std::string> generalMidiSoundfontCandidates(const std::string& fluidDefault);

// The first candidate that is a readable file; empty when there is none.
std::string findGeneralMidiSoundfont(const std::string& fluidDefault);

} // namespace sonvirel
