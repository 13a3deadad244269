#pragma once

#include "synth/builtin_synth_options.h"

namespace sonvirel {

// What the built-in synthesizer calls as each note-on reaches it: nothing in the
// program; the desktop tests' timing build links a probe that says when.
BuiltinSynthOptions::NoteOnProbe noteOnProbe();

} // namespace sonvirel
