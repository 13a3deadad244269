#pragma once

#include "outputs/program_outputs.h"

#include <string>
#include <vector>

namespace sonvirel {

// The outputs as a person reads them, one line each and numbered as --output takes
// them: the built-in synthesizer first, with the soundfont it loaded
// and the audio driver it plays through (or why it is silent), then the system's
// MIDI ports. Opens the synthesizer to find out, and closes it again.
std::string listDevices(ProgramOutputs& outputs);
// The MIDI inputs, one line each as "input N: name", numbered as --input takes them.
std::string listInputs(const std::vector<std::string>& names);

} // namespace sonvirel
