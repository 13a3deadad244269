#include "player/practice_result.h"

#include <cstdio>

namespace sonvirel {

std::string practiceResultText(const PracticeResult& result) {
  const std::int64_t seconds = result.ms > 0 ? result.ms / 1000 : 0;
  char time[32];
  std::snprintf(time, sizeof time, "%lld:%02lld", static_cast<long long>(seconds / 60),
                static_cast<long long>(seconds % 60));
  return "Richtig beim ersten Versuch: " + std::to_string(result.rightFirstTry) + " von " +
         std::to_string(result.notes) + " \u00B7 Zeit: " + time;
}

} // namespace sonvirel
