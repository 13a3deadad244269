#pragma once

#include <cstdint>

namespace sonvirel {

// x / 65535 rounded to the nearest integer. The quotient is never a half, since 65535
// is odd, so the rounding mode cannot matter.
constexpr std::uint16_t ScaledVolume(std::int64_t x) {
  return static_cast<std::uint16_t>((2 * x + 65535) / 131070);
}

} // namespace sonvirel
