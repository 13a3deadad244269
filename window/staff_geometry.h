#pragma once

#include "sound/note_number.h"

#include <array>
#include <cstdint>
#include <optional>

namespace sonvirel {

// Top-left corner of a note head's 20 x 18 glyph box in staff-picture pixels.
struct TPoint {
  std::int32_t x = 0;
  std::int32_t y = 0;
  friend bool operator==(const TPoint&, const TPoint&) = default;
};

inline constexpr int BassLowest = 36;   // lower staff: 36..62
inline constexpr int TrebleLowest = 60; // upper staff: 60..86
inline constexpr int StaffNoteCount = 27;
inline constexpr int GlyphWidth = 20;
inline constexpr int GlyphHeight = 18;

using StaffTable = std::array<TPoint, StaffNoteCount>; // index: note - lowest note of the staff

// Fills both tables, walking up each staff: a natural note steps up by StepY, which
// alternates 6 and 7 and carries over from the lower staff to the upper one.
void ComputeStaffPositions(StaffTable& bass, StaffTable& treble, std::int32_t& stepX,
                           std::int32_t& stepY);

// The note whose head area (x, y exclusive on all four sides of the glyph box) holds
// the point; the lower staff is searched first.
std::optional<NoteNumber> StaffHitTest(const StaffTable& bass, const StaffTable& treble,
                                       std::int32_t x, std::int32_t y);

} // namespace sonvirel
