#include "player/practice_result.h"

#include <cstdio>

namespace sonvirel {

std::string practiceResultText(const PracticeResult& result) {
  if (result.inTime) {
    using Timing = PracticeResult::Judged::Timing;
    int early = 0, late = 0, missed = 0, wrong = 0;
    for (const PracticeResult::Judged& j : result.judged) {
      early += j.timing == Timing::Early;
      late += j.timing == Timing::Late;
      missed += j.timing == Timing::Missed;
      wrong += j.wrongKeys;
    }
    return "Im Takt: " + std::to_string(result.rightFirstTry) + " von " +
           std::to_string(result.notes) + " \u00B7 zu fr\u00FCh: " + std::to_string(early) +
           " \u00B7 zu sp\u00E4t: " + std::to_string(late) +
           " \u00B7 verpasst: " + std::to_string(missed) +
           " \u00B7 falsche Tasten: " + std::to_string(wrong);
  }
  const std::int64_t seconds = result.ms > 0 ? result.ms / 1000 : 0;
  char time[32];
  std::snprintf(time, sizeof time, "%lld:%02lld", static_cast<long long>(seconds / 60),
                static_cast<long long>(seconds % 60));
  return "Richtig beim ersten Versuch: " + std::to_string(result.rightFirstTry) + " von " +
         std::to_string(result.notes) + " \u00B7 Zeit: " + time;
}

} // namespace sonvirel
