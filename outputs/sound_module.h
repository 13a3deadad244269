#pragma once

#include "midi/midi_input.h"
#include "midi/midi_output.h"
#include "synth/builtin_synth_options.h"

#include <memory>
#include <string>
#include <vector>

namespace sonvirel {

// What the program's sound module holds: everything that links FluidSynth, the audio
// servers' libraries and RtMidi. The program loads it at run time once its window is
// up, so that loading those libraries, starting the synthesizer and its soundfont do
// not delay the window. Any thread may call these; none throws.
struct SoundModule {
  // First: keeps the libraries' own diagnostics off standard error.
  void (*prepare)();
  // The audio drivers FluidSynth offers, by name.
  std::vector<std::string> (*audioDrivers)();
  // The built-in synthesizer first, then the system's MIDI output ports.
  std::unique_ptr<MidiOutputs> (*makeOutputs)(const BuiltinSynthOptions& synth);
  // The system's MIDI input ports.
  std::unique_ptr<MidiInputs> (*makeInputs)();
  // What --list-devices prints: the outputs, the built-in synthesizer's soundfont and
  // audio driver, then the inputs.
  std::string (*listDevices)(const BuiltinSynthOptions& synth);
};

// The module's one exported function, by this name, gives it.
inline constexpr const char* SoundModuleEntryName = "sonvirel_sound_module";
using SoundModuleEntry = const SoundModule* (*)();

} // namespace sonvirel
