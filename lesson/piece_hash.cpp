/*
 * Hashes each note's pitch, start and length in the tune's order, with times scaled to the piece's
 * own shortest gap.
 */
#include "lesson/piece_hash.h"

#include <cmath>
#include <cstdint>
#include <cstdio>

namespace sonvirel {
namespace {

constexpr std::uint64_t Offset = 14695981039346656037ull;
constexpr std::uint64_t Prime = 1099511628211ull;

void mix(std::uint64_t& hash, std::int64_t value) {
  // Bytes go in lowest first by shifting, so the machine's byte order has no effect.
  const auto bits = static_cast<std::uint64_t>(value);
  for (int shift = 0; shift < 64; shift += 8) {
    hash ^= (bits >> shift) & 0xFF;
    hash *= Prime;
  }
}

} // namespace

std::string pieceHash(const Tune& tune) {
  // Times in steps of an eighth of the shortest gap between two onsets.
  double unit = 0;
  for (std::size_t i = 1; i < tune.notes.size(); ++i)
    if (const double gap = tune.notes[i].startMs - tune.notes[i - 1].startMs;
        gap >= 1 && (unit == 0 || gap < unit))
      unit = gap;
  // Onsets 0, 500, 750 have the shortest gap 250 and the step 31.25, giving 0, 16, 24; at double
  // speed they give the same. Gaps under 1 ms, as within a chord, don't count.
  const double step = unit > 0 ? unit / 8 : 1;
  std::uint64_t hash = Offset;
  for (const TuneNote& n : tune.notes) {
    mix(hash, n.note);
    mix(hash, std::llround(n.startMs / step));
    mix(hash, std::llround(n.lengthMs / step));
  }
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
  return text;
}

} // namespace sonvirel
