#pragma once

#include <cstdint>

namespace sonvirel {

// A volume for the left and the right channel, each 0..65535 linear.
struct StereoVolume {
  std::uint16_t left = 0;
  std::uint16_t right = 0;

  friend constexpr bool operator==(StereoVolume, StereoVolume) = default;
};

} // namespace sonvirel
