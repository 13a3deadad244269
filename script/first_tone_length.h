#pragma once

#include <cstdint>

namespace sonvirel {

// The tone length a script starts at, and the program's at start, in milliseconds. A MIDI
// file plays at its own tempo at this length, slower or faster in proportion at another.
inline constexpr std::int32_t FirstToneLengthMs = 720;

} // namespace sonvirel
