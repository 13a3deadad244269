/*
 * Counts a result's mistakes by bar and derives from them the German readout and the passage
 * offered for practice. mistakesByBar comes first: its list, ascending by bar and holding only
 * counts above zero, is what mistakeBarsText and passageToPractise rely on. Bar 0 stands for the
 * upbeat throughout.
 */
#include "lesson/mistake_bars.h"

#include <algorithm>
#include <map>

namespace sonvirel {
namespace {

int mistakesOf(const PracticeResult::Judged& judged) {
  using Timing = PracticeResult::Judged::Timing;
  const bool badTiming = judged.timing == Timing::Missed || judged.timing == Timing::Late;
  // One note can add several: two wrong keys and then a late hit make 3. A negative wrongKeys
  // counts as none.
  return std::max(judged.wrongKeys, 0) + (badTiming ? 1 : 0);
}

} // namespace

std::vector<BarMistakes> mistakesByBar(const PracticeResult& result) {
  // All judged notes are looked at, not just the wrong ones, so mistakes in the upbeat alone still
  // count as bar 0 when later notes have bar numbers.
  const bool barsKnown =
      std::any_of(result.judged.begin(), result.judged.end(),
                  [](const PracticeResult::Judged& judged) { return judged.bar > 0; });
  if (!barsKnown)
    return {};
  std::map<int, int> byBar;
  for (const PracticeResult::Judged& judged : result.judged)
    if (const int count = mistakesOf(judged); count > 0)
      byBar[judged.bar] += count;
  std::vector<BarMistakes> mistakes;
  for (const auto& [bar, count] : byBar)
    mistakes.push_back({bar, count});
  return mistakes;
}

std::string mistakeBarsText(const std::vector<BarMistakes>& mistakes) {
  if (mistakes.empty())
    return {};
  // The list is in bar order, so the upbeat can only stand first.
  const bool upbeat = mistakes.front().bar == 0;
  std::vector<std::string> bars;
  for (const BarMistakes& m : mistakes)
    if (m.bar != 0)
      bars.push_back(std::to_string(m.bar));
  std::string list;
  for (std::size_t i = 0; i < bars.size(); ++i) {
    if (i > 0)
      list += i + 1 == bars.size() ? " und " : ", ";
    list += bars[i];
  }
  if (!upbeat)
    return "Fehler in Takt " + list;
  if (bars.empty())
    return "Fehler im Auftakt";
  return "Fehler im Auftakt und in Takt " + list;
}

std::optional<PracticeChoice::BarRange>
passageToPractise(const std::vector<BarMistakes>& mistakes) {
  std::optional<PracticeChoice::BarRange> best;
  int bestCount = 0;
  // Each window of up to LongestPassage bars that begins and ends with a bar with
  // mistakes and has no bar without them inside.
  for (std::size_t first = 0; first < mistakes.size(); ++first) {
    int count = 0;
    for (std::size_t last = first; last < mistakes.size(); ++last) {
      // Bars without mistakes are missing from the list, so a jump in the numbers ends the run.
      if (last > first && mistakes[last].bar != mistakes[last - 1].bar + 1)
        break;
      if (mistakes[last].bar - mistakes[first].bar >= LongestPassage)
        break;
      count += mistakes[last].count;
      // Only a larger sum replaces the best, so the earlier window wins a tie. With counts 1, 2,
      // 1, 3, 1 in bars 3 to 7, bars 3–6 reach 7; bars 4–7 also reach 7 and change nothing.
      if (count > bestCount) {
        bestCount = count;
        best = PracticeChoice::BarRange{mistakes[first].bar, mistakes[last].bar};
      }
    }
  }
  return best;
}

std::string passageOfferText(const PracticeChoice::BarRange& passage) {
  if (passage.from == passage.to)
    return passage.from == 0 ? "Auftakt üben?" : "Takt " + std::to_string(passage.from) + " üben?";
  if (passage.from == 0)
    return "Auftakt bis Takt " + std::to_string(passage.to) + " üben?";
  return "Takte " + std::to_string(passage.from) + "\u2013" + std::to_string(passage.to) + " üben?";
}

std::string lessonResultText(const PracticeResult& result) {
  const std::string where = mistakeBarsText(mistakesByBar(result));
  return practiceResultText(result) + (where.empty() ? "" : " \u00B7 " + where);
}

} // namespace sonvirel
