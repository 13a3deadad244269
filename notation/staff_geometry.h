#pragma once

#include "notation/note_number.h"

#include <array>
#include <cstdint>
#include <optional>

namespace sonvirel {

// Top-left corner of a note head's 20 x 18 glyph box in staff-picture pixels.
struct StaffPoint {
  std::int32_t x = 0;
  std::int32_t y = 0;
  friend bool operator==(const StaffPoint&, const StaffPoint&) = default;
};

inline constexpr int BassLowest = 36;   // lower staff: 36..62
inline constexpr int TrebleLowest = 60; // upper staff: 60..86
inline constexpr int StaffNoteCount = 27;
inline constexpr int GlyphWidth = 20;
inline constexpr int GlyphHeight = 18;

using StaffTable = std::array<StaffPoint, StaffNoteCount>; // index: note - lowest note of the staff

struct StaffPositions {
  StaffTable bass{};
  StaffTable treble{};
};

// Both tables, walking up each staff: a natural note steps up by 6 or 7 pixels in
// turn, and the alternation carries over from the lower staff to the upper one.
StaffPositions computeStaffPositions();

// The note whose head area (x, y exclusive on all four sides of the glyph box) holds
// the point; the lower staff is searched first.
std::optional<NoteNumber> staffHitTest(const StaffPositions& positions, std::int32_t x,
                                       std::int32_t y);

} // namespace sonvirel
