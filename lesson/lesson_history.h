#pragma once

#include "lesson/lesson_pass.h"

#include <optional>
#include <string>
#include <vector>

namespace sonvirel {

// Which passes a history shows: of one piece (by its hash; empty: every piece) and one
// pupil (none: every pupil; an empty name: the passes kept without one).
struct HistoryFilter {
  std::string pieceHash;
  std::optional<std::string> pupil;
};
std::vector<LessonPass> passesFor(const std::vector<LessonPass>& passes,
                                  const HistoryFilter& filter);

// The names kept with passes, sorted, each once; no empty one.
std::vector<std::string> pupilsOf(const std::vector<LessonPass>& passes);

// One day of practice: the share right at the first try of all its notes, and its
// tempo (the mean of its passes', in percent).
struct HistoryDay {
  std::string date; // "2027-01-05"
  int passes = 0;
  int rightFirstTry = 0;
  int notes = 0;
  int tempoPercent = 100;
  double share() const { return notes > 0 ? double(rightFirstTry) / notes : 0; }
  friend bool operator==(const HistoryDay&, const HistoryDay&) = default;
};
// Day by day, the earliest first.
std::vector<HistoryDay> historyDays(const std::vector<LessonPass>& passes);

// A bar that went wrong: in how many passes, with how many mistakes in all.
struct TroubleBar {
  int bar = 0;
  int passes = 0;
  int mistakes = 0;
  friend bool operator==(const TroubleBar&, const TroubleBar&) = default;
};
// The bars that most often go wrong, the most often first (then the more mistakes, then
// the earlier bar), at most most of them.
std::vector<TroubleBar> troubleBars(const std::vector<LessonPass>& passes, std::size_t most);

// The passes as a table of plain text, one a line under a line of headings, columns
// aligned for a terminal's fixed-width font; a line saying so where there are none.
std::string historyTable(const std::vector<LessonPass>& passes);

} // namespace sonvirel
