#pragma once

#include "notation/tune.h"
#include "player/practice_choice.h"

#include <optional>
#include <string>

namespace sonvirel {

// Why a practice choice does not fit a melody: in German for the window's message box,
// in English for the command line (one line, no full stop).
struct PracticeRefusal {
  std::string german; // UTF-8
  std::string english;
};

// Whether the choice fits the tune (its bars and voice names as read): a tempo outside
// 25..200 %, a loop where the tune has no bars, one reversed or outside its bars, a
// track that is not among its names. Nothing: it fits.
std::optional<PracticeRefusal> practiceRefusal(const PracticeChoice& choice, const Tune& tune);

} // namespace sonvirel
