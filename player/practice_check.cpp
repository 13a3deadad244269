/*
 * Tests a practice choice against a melody and words the first mismatch it finds in German and in
 * English. Tempo, loop and track are checked in that order and each failure returns at once, so a
 * choice with several faults names just the earliest. The loop's checks build on one another: the
 * bar numbers are read only after the tune is known to have bars.
 */
#include "player/practice_check.h"

#include <algorithm>

namespace sonvirel {
namespace {

std::string quoted(const std::string& name) { return "\u201E" + name + "\u201C"; }

} // namespace

std::optional<PracticeRefusal> practiceRefusal(const PracticeChoice& choice, const Tune& tune) {
  const auto slowest = std::to_string(PracticeChoice::SlowestPercent);
  const auto fastest = std::to_string(PracticeChoice::FastestPercent);
  if (choice.tempoPercent < PracticeChoice::SlowestPercent ||
      choice.tempoPercent > PracticeChoice::FastestPercent)
    return PracticeRefusal{"Das Tempo muss zwischen " + slowest + " und " + fastest +
                               " % liegen, nicht bei " + std::to_string(choice.tempoPercent) +
                               " %.",
                           "the tempo must be " + slowest + " to " + fastest + " percent, not " +
                               std::to_string(choice.tempoPercent)};
  if (choice.loop) {
    const auto from = std::to_string(choice.loop->from);
    const auto to = std::to_string(choice.loop->to);
    if (tune.bars.empty())
      return PracticeRefusal{"Diese Melodie hat keine Takte: eine Schleife geht hier nicht.",
                             "this melody has no bars to loop"};
    if (choice.loop->from > choice.loop->to)
      return PracticeRefusal{"Die Schleife beginnt bei Takt " + from +
                                 " und endet vorher, bei Takt " + to + ".",
                             "the loop's first bar " + from + " comes after its last bar " + to};
    // The first and last bar stand for the whole range, which relies on the bars being in
    // ascending order of number.
    const int first = tune.bars.front().number;
    const int last = tune.bars.back().number;
    if (choice.loop->from < first || choice.loop->to > last) {
      // Names the end that lies outside, the first one if both do: with bars 1 to 8, a loop 0 to
      // 12 names bar 0 and a loop 5 to 12 names bar 12.
      const auto outside =
          std::to_string(choice.loop->from < first ? choice.loop->from : choice.loop->to);
      return PracticeRefusal{"Die Melodie hat die Takte " + std::to_string(first) + " bis " +
                                 std::to_string(last) + "; Takt " + outside + " gibt es nicht.",
                             "the melody has bars " + std::to_string(first) + " to " +
                                 std::to_string(last) + "; there is no bar " + outside};
    }
  }
  if (choice.hand == PracticeChoice::Hand::Track) {
    // An empty track name is refused even if one of the tune's voices has an empty name too.
    const bool named = !choice.track.empty() &&
                       std::find(tune.voiceNames.begin(), tune.voiceNames.end(), choice.track) !=
                           tune.voiceNames.end();
    if (!named)
      return PracticeRefusal{"Die Melodie hat keine Spur " + quoted(choice.track) + ".",
                             "the melody has no track '" + choice.track + "'"};
  }
  return std::nullopt;
}

} // namespace sonvirel
