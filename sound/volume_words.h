#pragma once

#include <cstdint>

namespace sonvirel {

// The device volume as last computed, and the volume a mute put aside. Zero at start.
inline std::uint16_t LeftVolume = 0;
inline std::uint16_t RightVolume = 0;
inline std::uint16_t SavedVolume = 0;

} // namespace sonvirel
