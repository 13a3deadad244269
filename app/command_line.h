#pragma once

#include "synth/builtin_synth.h"

#include <optional>

namespace sonvirel {

// Reads the command line, and SONVIREL_SOUNDFONT where no --soundfont is given, into
// options, and the device --output names into outputDevice (0 without it). Returns the exit status
// when the program ends here: 0 after --help,
// --version or --list-devices, which print to standard output; 2 after one line on
// standard error for a bad option, soundfont, audio driver or output. Needs no display and
// no QCoreApplication, so it runs first, while the process has one thread.
std::optional<int> handleCommandLine(int argc, char** argv, BuiltinSynthOptions& options,
                                     unsigned& outputDevice);

} // namespace sonvirel
