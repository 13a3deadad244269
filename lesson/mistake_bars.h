#pragma once

#include "player/practice_choice.h"
#include "player/practice_result.h"

#include <optional>
#include <string>
#include <vector>

namespace sonvirel {

// The mistakes of a pass in one bar: wrong keys, and in the in-time way each missed or
// late note.
struct BarMistakes {
  int bar = 0; // as printed; 0 the upbeat
  int count = 0;
  friend bool operator==(const BarMistakes&, const BarMistakes&) = default;
};

// The bars with mistakes, in bar order. Empty where there were none, or where nothing
// is known of where (no judged notes, or a tune without bars: every note in bar 0).
std::vector<BarMistakes> mistakesByBar(const PracticeResult& result);

// "Fehler in Takt 3, 7 und 8"; "Fehler im Auftakt und in Takt 2"; empty for none.
std::string mistakeBarsText(const std::vector<BarMistakes>& mistakes);

// The passage to practise next: of the runs of neighbouring bars with mistakes, the one
// with the most (the earlier on a tie), at most LongestPassage bars of it, where its
// mistakes are thickest. None where there were no mistakes.
constexpr int LongestPassage = 4;
std::optional<PracticeChoice::BarRange> passageToPractise(const std::vector<BarMistakes>& mistakes);

// "Takte 7–8 üben?", "Takt 3 üben?", "Auftakt bis Takt 2 üben?".
std::string passageOfferText(const PracticeChoice::BarRange& passage);

// The readout line at the end of a play-along: how many right at the first try, the
// time, and where the mistakes were.
std::string lessonResultText(const PracticeResult& result);

} // namespace sonvirel
