#pragma once

#include <string>

namespace sonvirel {

// Why the file at path cannot serve as the synthesizer's soundfont, in a few words
// that name the file; empty when it can. Reads only the file's first bytes: an SF2 or
// SF3 file is one RIFF chunk of form "sfbk" whose stated size is the whole file.
std::string soundfontProblem(const std::string& path);

} // namespace sonvirel
