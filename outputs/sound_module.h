#pragma once

#include "midi/midi_input.h"
#include "midi/midi_output.h"
#include "synth/builtin_synth_options.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace sonvirel {

// The table's layout, and that of every type crossing it (the standard library's
// strings, vectors and pointers among them): bump it with any change to either.
inline constexpr std::uint32_t SoundModuleAbi = 2;

// What the program's sound module holds: everything that links FluidSynth, the audio
// servers' libraries and RtMidi. The program loads it at run time once its window is
// up, so that loading those libraries, starting the synthesizer and its soundfont do
// not delay the window. Any thread may call these; none throws. The program calls
// none before soundModuleFault has found the table whole and of this build.
struct SoundModule {
  // First, so that a table of any other layout is told by them.
  std::uint32_t abi = SoundModuleAbi;
  std::uint32_t size = sizeof(SoundModule);
  // First: keeps the libraries' own diagnostics off standard error.
  void (*prepare)() = nullptr;
  // The audio drivers FluidSynth offers, by name.
  std::vector<std::string> (*audioDrivers)() = nullptr;
  // The built-in synthesizer first, then the system's MIDI output ports.
  std::unique_ptr<MidiOutputs> (*makeOutputs)(const BuiltinSynthOptions& synth) = nullptr;
  // The system's MIDI input ports.
  std::unique_ptr<MidiInputs> (*makeInputs)() = nullptr;
  // What --list-devices prints: the outputs, the built-in synthesizer's soundfont and
  // audio driver, then the inputs.
  std::string (*listDevices)(const BuiltinSynthOptions& synth) = nullptr;
};

// Why the table a module gave cannot be used, in a few words; empty when it can.
inline std::string soundModuleFault(const SoundModule* table) {
  if (!table)
    return "gives no table";
  if (table->abi != SoundModuleAbi)
    return "is from another build of Sonvirel (its table is of version " +
           std::to_string(table->abi) + ", this program reads version " +
           std::to_string(SoundModuleAbi) + ")";
  if (table->size != sizeof(SoundModule))
    return "is from another build of Sonvirel (its table holds " + std::to_string(table->size) +
           " bytes, this program reads " + std::to_string(sizeof(SoundModule)) + ")";
  const std::pair<bool, const char*> entries[] = {
      {table->prepare != nullptr, "prepare"},
      {table->audioDrivers != nullptr, "audioDrivers"},
      {table->makeOutputs != nullptr, "makeOutputs"},
      {table->makeInputs != nullptr, "makeInputs"},
      {table->listDevices != nullptr, "listDevices"},
  };
  for (const auto& [present, name] : entries)
    if (!present)
      return std::string("lacks its function ") + name;
  return {};
}

// The module's one exported function, by this name, gives it.
inline constexpr const char* SoundModuleEntryName = "sonvirel_sound_module";
using SoundModuleEntry = const SoundModule* (*)();

} // namespace sonvirel
