// Sound modules of another make, as a build for another table or a damaged file could
// give: the program must refuse each before calling anything in it.
#include "outputs/sound_module.h"

#include <cstdint>
#include <cstdlib>

extern "C" __attribute__((visibility("default"))) const sonvirel::SoundModule*
sonvirel_sound_module() {
#if defined(SONVIREL_TABLE_OF_ZEROS)
  alignas(
      sonvirel::SoundModule) static const unsigned char zeros[sizeof(sonvirel::SoundModule)] = {};
  return reinterpret_cast<const sonvirel::SoundModule*>(zeros);
#else
  // Every function there, but of a table one version on.
  static sonvirel::SoundModule table{
      .abi = sonvirel::SoundModuleAbi + 1,
      .prepare = [] { std::abort(); },
      .audioDrivers = []() -> std::vector<std::string> { std::abort(); },
      .makeOutputs = [](const sonvirel::BuiltinSynthOptions&)
          -> std::unique_ptr<sonvirel::MidiOutputs> { std::abort(); },
      .makeInputs = []() -> std::unique_ptr<sonvirel::MidiInputs> { std::abort(); },
      .listDevices = [](const sonvirel::BuiltinSynthOptions&) -> std::string { std::abort(); },
  };
  return &table;
#endif
}
