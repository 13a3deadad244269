#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace sonvirel {

// General MIDI program (counted from 0) for each option of the instrument group. The
// numbers are sent as they stand, also where the sound differs from the caption.
// Any index outside the table, "Clavinet" (14) and no selection (-1) among them, gives 7.
inline constexpr std::array<std::uint8_t, 14> InstrumentPrograms = {0,  48, 9,  41, 71, 50, 57,
                                                                    75, 17, 24, 23, 14, 66, 72};
inline constexpr std::uint8_t OtherInstrumentProgram = 7;

constexpr std::uint8_t instrumentProgram(int itemIndex) {
  return itemIndex >= 0 && itemIndex < static_cast<int>(InstrumentPrograms.size())
             ? InstrumentPrograms[itemIndex]
             : OtherInstrumentProgram;
}

// Every program an instrument choice can send, in the order of the options.
inline std::vector<int> choosablePrograms() {
  std::vector<int> programs(InstrumentPrograms.begin(), InstrumentPrograms.end());
  programs.push_back(OtherInstrumentProgram);
  return programs;
}

} // namespace sonvirel
