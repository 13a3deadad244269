#pragma once

#include "midi/midi_output.h"
#include "synth/builtin_synth.h"

#include <memory>

namespace sonvirel {

// The program's MIDI output: the built-in synthesizer, playing through the
// desktop's audio with the system's General MIDI soundfont, then the system's
// ports. Call it from main before starting other threads; the synthesizer gets
// ready in the background meanwhile. The options name a soundfont or an audio driver
// the user chose; the defaults find the system's.
std::unique_ptr<MidiOutput> createSystemMidiOutput(const BuiltinSynthOptions& synthOptions = {});

} // namespace sonvirel
