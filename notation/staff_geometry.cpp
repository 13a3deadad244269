#include "notation/staff_geometry.h"

#include "notation/black_keys.h"

namespace sonvirel {
namespace {

void walkStaff(StaffTable& table, int lowest, std::int32_t y, std::int32_t stepX,
               std::int32_t& stepY) {
  std::int32_t x = 56;
  for (int i = 0; i < StaffNoteCount; ++i) {
    if (!isBlackKey(lowest + i)) {
      y -= stepY;
      stepY = stepY == 7 ? 6 : 7;
    }
    x += stepX;
    table[i] = {x, y};
  }
}

std::optional<NoteNumber> hit(const StaffTable& table, int lowest, std::int32_t x, std::int32_t y) {
  for (int i = 0; i < StaffNoteCount; ++i) {
    const StaffPoint& p = table[i];
    if (p.x < x && x < p.x + GlyphWidth && p.y < y && y < p.y + GlyphHeight)
      return static_cast<NoteNumber>(lowest + i);
  }
  return std::nullopt;
}

} // namespace

StaffPositions computeStaffPositions() {
  constexpr std::int32_t stepX = 31;
  std::int32_t stepY = 6;
  StaffPositions positions;
  walkStaff(positions.bass, BassLowest, 260, stepX, stepY);
  walkStaff(positions.treble, TrebleLowest, 114, stepX, stepY);
  return positions;
}

std::optional<NoteNumber> staffHitTest(const StaffPositions& positions, std::int32_t x,
                                       std::int32_t y) {
  if (auto n = hit(positions.bass, BassLowest, x, y))
    return n;
  return hit(positions.treble, TrebleLowest, x, y);
}

} // namespace sonvirel
