#pragma once

#include <cstdint>

namespace sonvirel {

// A MIDI short message as the output call packs it: status in bits 0..7, the data
// bytes in bits 8..15 and 16..23.
struct ShortMessage {
  std::uint8_t status = 0;
  std::uint8_t data1 = 0;
  std::uint8_t data2 = 0;

  static ShortMessage unpack(std::uint32_t packed);
  // Bytes it takes on the wire; 0 when the first byte is no status byte.
  int length() const;
};

} // namespace sonvirel
