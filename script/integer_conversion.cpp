#include "script/integer_conversion.h"

#include <optional>
#include <string>

namespace sonvirel {

namespace {

std::optional<unsigned> hexDigit(char c) {
  if (c >= '0' && c <= '9')
    return static_cast<unsigned>(c - '0');
  if (c >= 'a' && c <= 'f')
    return static_cast<unsigned>(c - 'a' + 10);
  if (c >= 'A' && c <= 'F')
    return static_cast<unsigned>(c - 'A' + 10);
  return std::nullopt;
}

// Any number of digits, but at least one, and the pattern must fit in 32 bits.
std::optional<std::uint32_t> parseHex(std::string_view digits) {
  if (digits.empty())
    return std::nullopt;
  std::uint64_t value = 0;
  for (char c : digits) {
    const auto digit = hexDigit(c);
    if (!digit)
      return std::nullopt;
    value = value * 16 + *digit;
    if (value > 0xFFFFFFFFu)
      return std::nullopt;
  }
  return static_cast<std::uint32_t>(value);
}

// The magnitude may reach 2^31 only when negative; the caller checks that.
std::optional<std::uint64_t> parseDecimal(std::string_view digits) {
  if (digits.empty())
    return std::nullopt;
  std::uint64_t value = 0;
  for (char c : digits) {
    if (c < '0' || c > '9')
      return std::nullopt;
    value = value * 10 + static_cast<unsigned>(c - '0');
    if (value > 0x80000000u)
      return std::nullopt;
  }
  return value;
}

bool startsWithHexMark(std::string_view s) {
  return s.starts_with('$') || s.starts_with('x') || s.starts_with('X') || s.starts_with("0x") ||
         s.starts_with("0X");
}

std::optional<std::int32_t> convert(std::string_view text) {
  std::string_view rest = text;
  while (rest.starts_with(' '))
    rest.remove_prefix(1);

  bool negative = false;
  if (rest.starts_with('-') || rest.starts_with('+')) {
    negative = rest.front() == '-';
    rest.remove_prefix(1);
  }

  if (startsWithHexMark(rest)) {
    rest.remove_prefix(rest.front() == '0' ? 2 : 1);
    const auto pattern = parseHex(rest);
    if (!pattern)
      return std::nullopt;
    // "-$10" is -16; the sign negates the pattern, wrapping as 32-bit arithmetic does.
    const std::uint32_t bits = negative ? 0u - *pattern : *pattern;
    return static_cast<std::int32_t>(bits);
  }

  const auto magnitude = parseDecimal(rest);
  if (!magnitude)
    return std::nullopt;
  if (negative)
    return static_cast<std::int32_t>(0u - static_cast<std::uint32_t>(*magnitude));
  if (*magnitude > 0x7FFFFFFFu)
    return std::nullopt;
  return static_cast<std::int32_t>(*magnitude);
}

} // namespace

std::int32_t strToInt(std::string_view text) {
  if (const auto value = convert(text))
    return *value;
  throw ConvertError("'" + std::string(text) + "' is not a valid integer value");
}

} // namespace sonvirel
