#pragma once

#include <cstdint>

namespace sonvirel {

// The volume word of a volume call: the left channel in the low 16 bits, the right one
// in the high 16 bits, each 0..65535 linear.
struct StereoVolume {
  std::uint16_t left = 0;
  std::uint16_t right = 0;

  static constexpr StereoVolume unpack(std::uint32_t word) {
    return {static_cast<std::uint16_t>(word & 0xFFFF), static_cast<std::uint16_t>(word >> 16)};
  }
  constexpr std::uint32_t pack() const { return left | static_cast<std::uint32_t>(right) << 16; }
  friend constexpr bool operator==(StereoVolume, StereoVolume) = default;
};

} // namespace sonvirel
