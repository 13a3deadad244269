#pragma once

#include "midi/stereo_volume.h"

#include <cstdint>

namespace sonvirel {

inline constexpr int CentreBalance = 65535;

// The stereo volume for volume v (0..65535) and balance b (0..131070). Left of the
// centre the right side fades in proportion, from v at the centre to 0 at the left end;
// from the centre to the right end the left side fades likewise. Each word is the
// integer nearest to x / 65535, which is never a half since 65535 is odd.
constexpr StereoVolume balancedVolume(std::int64_t v, std::int64_t b) {
  auto scaled = [](std::int64_t x) { return static_cast<std::uint16_t>((2 * x + 65535) / 131070); };
  StereoVolume volume{static_cast<std::uint16_t>(v), static_cast<std::uint16_t>(v)};
  if (b < CentreBalance)
    volume.right = scaled(b * v);
  if (b > CentreBalance - 1)
    volume.left = scaled((2 * CentreBalance - b) * v);
  return volume;
}

} // namespace sonvirel
