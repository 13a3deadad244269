#include "sound/note_frequency.h"

#include <cmath>

namespace sonvirel {

std::int64_t noteToHz(NoteNumber note) {
  const long double exponent = std::log(2.0L) * ((note - 69) / 12.0L);
  return std::llrint(std::exp(exponent) * 440.0L);
}

NoteNumber hzToNote(std::int32_t hz) {
  const long double note = std::log(hz / 440.0L) * 12.0L / std::log(2.0L) + 69.0L;
  // The low 8 bits of the rounded value; callers pass 65..2100 Hz, which gives 36..96.
  return static_cast<NoteNumber>(static_cast<std::uint32_t>(std::llrint(note)) & 0xFF);
}

} // namespace sonvirel
