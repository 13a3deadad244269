#pragma once

#include <cstdint>

namespace sonvirel {

// A MIDI message of up to three bytes: a status byte and its data bytes.
struct ShortMessage {
  // The status bytes this program sends, on channel 1 (the low nibble 0).
  static constexpr std::uint8_t NoteOff = 0x80;
  static constexpr std::uint8_t NoteOn = 0x90;
  static constexpr std::uint8_t ProgramChange = 0xC0;
  static constexpr std::uint8_t ControlChange = 0xB0;
  // The pedals a piano part uses, as controller numbers.
  static constexpr std::uint8_t SustainPedal = 64;
  static constexpr std::uint8_t SostenutoPedal = 66;
  static constexpr std::uint8_t SoftPedal = 67;
  // General MIDI's percussion channel, 10, as the low nibble: the count-in's and the
  // metronome's clicks.
  static constexpr std::uint8_t PercussionChannel = 9;

  std::uint8_t status = 0;
  std::uint8_t data1 = 0;
  std::uint8_t data2 = 0;

  // Bytes it takes on the wire; 0 when the first byte is no status byte.
  int length() const;
  friend constexpr bool operator==(ShortMessage, ShortMessage) = default;
};

} // namespace sonvirel
