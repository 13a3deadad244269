#include "sound/midi/system_midi_output_factory.h"

#include "sound/midi/audio_environment.h"
#include "sound/midi/system_midi_output.h"

#include <cstdlib>

namespace sonvirel {

std::unique_ptr<MidiOutput> createSystemMidiOutput() {
  prepareAudioEnvironment(); // before the synthesizer's thread starts
  BuiltinSynthOptions options;
  // A soundfont chosen by the user comes before the system's.
  if (const char* soundfont = std::getenv("SONVIREL_SOUNDFONT"); soundfont && *soundfont)
    options.soundfont = soundfont;
  auto output = std::make_unique<SystemMidiOutput>(options);
  output->prepareBuiltinSynth();
  return output;
}

} // namespace sonvirel
