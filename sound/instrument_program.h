#pragma once

#include <array>
#include <cstdint>

namespace sonvirel {

// General MIDI program (counted from 0) for each option of the instrument group. The
// numbers are sent as they stand, also where the sound differs from the caption.
// Any index outside the table, "Clavinet" (14) and no selection (-1) among them, gives 7.
constexpr std::uint8_t instrumentProgram(int itemIndex) {
  constexpr std::array<std::uint8_t, 14> programs = {0,  48, 9,  41, 71, 50, 57,
                                                     75, 17, 24, 23, 14, 66, 72};
  return itemIndex >= 0 && itemIndex < static_cast<int>(programs.size()) ? programs[itemIndex] : 7;
}

} // namespace sonvirel
