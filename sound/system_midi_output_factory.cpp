#include "sound/system_midi_output_factory.h"

#include "audio/audio_environment.h"
#include "sound/system_midi_output.h"

#include <cstdlib>

namespace sonvirel {

std::unique_ptr<MidiOutput> createSystemMidiOutput(const BuiltinSynthOptions& synthOptions) {
  prepareAudioEnvironment(); // before the synthesizer's thread starts
  auto output = std::make_unique<SystemMidiOutput>(synthOptions);
  output->prepareBuiltinSynth();
  return output;
}

} // namespace sonvirel
