#pragma once

#include "sound/midi/midi_output.h"

#include <cstdint>

class QComboBox;

namespace sonvirel {

// The open port (device 0). Written only by OpenMidiOut; not cleared after the close.
extern MidiHandle MidiOut;

inline constexpr std::uint8_t NoteOnStatus = 0x90;
inline constexpr std::uint8_t NoteOffStatus = 0x80;
inline constexpr std::uint8_t ProgramChangeStatus = 0xC0;

// status | (data1 & 255) << 8 | data2 << 16: a short message on channel 1.
constexpr std::uint32_t PackShortMessage(std::uint8_t status, int data1, std::uint8_t data2) {
  return status + (static_cast<std::uint32_t>(data1) & 255u) * 256u +
         static_cast<std::uint32_t>(data2) * 65536u;
}

// Opens device 0 and selects program 0 on it.
void OpenMidiOut();
void SendShortMessage(std::uint32_t message);
void SendProgramChange(std::uint8_t program);
// Volume of the open port; callers pass 0..65535.
void SetPortVolume(std::uint32_t volume);
// Volume of device 0, left in the low word and right in the high word.
void SetDeviceVolume(std::uint16_t left, std::uint16_t right);
void CloseMidiOut();
// Lists every output device's product name in identifier order, the first selected.
void FillDeviceList(QComboBox& list);

} // namespace sonvirel
