#include "outputs/sound_module.h"

#include "audio/audio_driver_names.h"
#include "audio/audio_environment.h"
#include "midi/system_midi_inputs.h"
#include "outputs/device_listing.h"
#include "outputs/program_outputs.h"

namespace sonvirel {
namespace {

template <typename Result, typename Make> Result orNothing(Make make) {
  try {
    return make();
  } catch (...) {
    return Result();
  }
}

const SoundModule Module{
    .prepare = [] { prepareAudioEnvironment(); },
    .audioDrivers = [] { return orNothing<std::vector<std::string>>(offeredAudioDrivers); },
    .makeOutputs =
        [](const BuiltinSynthOptions& synth) {
          return orNothing<std::unique_ptr<MidiOutputs>>(
              [&] { return std::make_unique<ProgramOutputs>(synth); });
        },
    .makeInputs =
        [] {
          return orNothing<std::unique_ptr<MidiInputs>>(
              [] { return std::make_unique<SystemMidiInputs>(); });
        },
    .listDevices =
        [](const BuiltinSynthOptions& synth) {
          return orNothing<std::string>([&] {
            ProgramOutputs outputs(synth);
            SystemMidiInputs inputs;
            return listDevices(outputs) + listInputs(inputs.names());
          });
        },
};

} // namespace
} // namespace sonvirel

extern "C" __attribute__((visibility("default"))) const sonvirel::SoundModule*
sonvirel_sound_module() {
  return &sonvirel::Module;
}
