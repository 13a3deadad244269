#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace sonvirel {

// Tried in turn when no driver is named: PulseAudio (which PipeWire desktops serve
// too), then ALSA, then JACK. Known without FluidSynth, so that the help can name them.
inline constexpr std::array<std::string_view, 3> TriedAudioDrivers{"pulseaudio", "alsa", "jack"};

// The audio drivers this FluidSynth was built with that can play the synthesizer
// live, by the names FluidSynth gives them ("alsa", "pulseaudio", ...).
std::vector<std::string> offeredAudioDrivers();

} // namespace sonvirel
