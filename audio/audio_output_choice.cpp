/*
 * Sends "pulseaudio" to the program's own stream and hands any other name, known or not, to
 * FluidSynth's drivers unchecked.
 */
#include "audio/audio_output_choice.h"

#include "audio/fluid_drivers.h"
#include "audio/pulse_output.h"

namespace sonvirel {

std::unique_ptr<AudioOutput> openAudioOutput(const std::string& name, const OutputSetup& setup,
                                             AudioFeed& feed) {
  if (name == "pulseaudio")
    return PulseOutput::open(setup, feed);
  return openFluidDriver(name, setup, feed);
}

} // namespace sonvirel
