#pragma once

#include "audio/audio_output.h"

namespace sonvirel {

// Which output plays a driver's name: our own PulseAudio stream, or FluidSynth's driver
// of that name (ALSA, JACK, ...); null when it will not open. Apart from the interface,
// which each of them includes.
std::unique_ptr<AudioOutput> openAudioOutput(const std::string& name, const OutputSetup& setup,
                                             AudioFeed& feed);

} // namespace sonvirel
