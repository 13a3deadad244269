#pragma once

#include <cstdint>
#include <stdexcept>
#include <string_view>

namespace sonvirel {

// A number in a melody script that does not convert.
class ConvertError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// Converts the whole text the way the scripts were written for: leading spaces, an
// optional sign, then decimal digits, or hexadecimal digits after "$", "x", "X", "0x"
// or "0X" (giving their 32-bit pattern). Throws ConvertError
// ("'<text>' is not a valid integer value") for anything else.
std::int32_t strToInt(std::string_view text);

} // namespace sonvirel
