#pragma once

#include <cstdint>

namespace sonvirel {

// A MIDI short message as the output call packs it: status in bits 0..7, the data
// bytes in bits 8..15 and 16..23.
struct ShortMessage {
  // The status bytes this program sends, on channel 1 (the low nibble 0).
  static constexpr std::uint8_t NoteOff = 0x80;
  static constexpr std::uint8_t NoteOn = 0x90;
  static constexpr std::uint8_t ProgramChange = 0xC0;

  std::uint8_t status = 0;
  std::uint8_t data1 = 0;
  std::uint8_t data2 = 0;

  static ShortMessage unpack(std::uint32_t packed);
  constexpr std::uint32_t pack() const {
    return status | static_cast<std::uint32_t>(data1) << 8 |
           static_cast<std::uint32_t>(data2) << 16;
  }
  // Bytes it takes on the wire; 0 when the first byte is no status byte.
  int length() const;
};

} // namespace sonvirel
