#pragma once

#include <cstdint>
#include <string>

namespace sonvirel {

// How a play-along went: the pupil's notes (a chord counts once) played right at the
// first try, that is with no wrong key before them, of all of them, and the time from
// the pupil's first key to the last note.
struct PracticeResult {
  int rightFirstTry = 0;
  int notes = 0;
  std::int64_t ms = 0;
};

// The readout line at the end, in German (UTF-8): "Richtig beim ersten Versuch: 17 von
// 20 · Zeit: 1:23", minutes and whole seconds.
std::string practiceResultText(const PracticeResult& result);

} // namespace sonvirel
