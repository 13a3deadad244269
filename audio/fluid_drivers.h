#pragma once

#include "audio/audio_output.h"

namespace sonvirel {

// FluidSynth's own audio drivers (ALSA, JACK, and whatever else it was built with),
// playing a feed. The only place of audio/ that knows FluidSynth.
std::unique_ptr<AudioOutput> openFluidDriver(const std::string& name, const OutputSetup& setup,
                                             AudioFeed& feed);

// Keeps FluidSynth's own diagnostics off standard error.
void quietFluidSynth();

} // namespace sonvirel
