#pragma once

#include "notation/note_number.h"

#include <array>

namespace sonvirel {

// True for the black keys (C#, D#, F#, G#, A#) of notes 36..96, indexed by note - 36.
inline constexpr std::array<bool, 61> BlackKeyTable = [] {
  std::array<bool, 61> t{};
  for (int n = LowestNote; n <= HighestNote; ++n) {
    const int pc = n % 12;
    t[n - LowestNote] = pc == 1 || pc == 3 || pc == 6 || pc == 8 || pc == 10;
  }
  return t;
}();

constexpr bool isBlackKey(int note) { return BlackKeyTable.at(note - LowestNote); }

} // namespace sonvirel
