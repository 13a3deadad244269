#pragma once

#include <cstdint>

namespace sonvirel {

// A MIDI message of up to three bytes: a status byte and its data bytes.
struct ShortMessage {
  // The channel messages' status bytes on channel 1 (the low nibble is the channel).
  static constexpr std::uint8_t NoteOff = 0x80;
  static constexpr std::uint8_t NoteOn = 0x90;
  static constexpr std::uint8_t PolyPressure = 0xA0;
  static constexpr std::uint8_t ControlChange = 0xB0;
  static constexpr std::uint8_t ProgramChange = 0xC0;
  static constexpr std::uint8_t ChannelPressure = 0xD0;
  static constexpr std::uint8_t PitchBend = 0xE0;
  // From here on the system messages; they carry no channel.
  static constexpr std::uint8_t System = 0xF0;

  // The controllers this program sends or reads.
  static constexpr std::uint8_t ChannelVolume = 7;
  static constexpr std::uint8_t Pan = 10;
  static constexpr std::uint8_t SustainPedal = 64;
  static constexpr std::uint8_t SostenutoPedal = 66;
  static constexpr std::uint8_t SoftPedal = 67;
  // General MIDI's percussion channel, 10, as the low nibble: the count-in's and the
  // metronome's clicks.
  static constexpr std::uint8_t PercussionChannel = 9;

  // The kind of a status byte, its channel cleared.
  static constexpr std::uint8_t kindOf(std::uint8_t status) { return status & 0xF0; }

  std::uint8_t status = 0;
  std::uint8_t data1 = 0;
  std::uint8_t data2 = 0;

  // Bytes it takes on the wire; 0 when the first byte is no status byte.
  int length() const;
  friend constexpr bool operator==(ShortMessage, ShortMessage) = default;
};

} // namespace sonvirel
