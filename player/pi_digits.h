#pragma once

#include <array>
#include <string_view>

namespace sonvirel {

// The first 50 decimal digits of pi, from the leading 3.
inline constexpr std::string_view PiDigits = "31415926535897932384626433832795028841971693993751";

// The tone for each digit: digit d sounds note 61 + d, C sharp 4 up to A sharp 4.
inline constexpr std::array<int, 10> PiDigitHz = {275, 297, 309, 330, 352, 367, 396, 413, 440, 458};

} // namespace sonvirel
