#pragma once

#include <string>
#include <vector>

namespace sonvirel {

// The audio drivers this FluidSynth was built with that can play the synthesizer
// live, by the names FluidSynth gives them ("alsa", "pulseaudio", ...).
std::vector<std::string> offeredAudioDrivers();

} // namespace sonvirel
