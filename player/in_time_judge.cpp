#include "player/in_time_judge.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace sonvirel {

InTimeWindows inTimeWindows(double beatMs) {
  return {std::clamp(beatMs / 8, 40.0, 120.0), std::max(beatMs / 2, 120.0)};
}

std::vector<PracticeResult::Judged> judgeInTime(const std::vector<InTimeStep>& steps,
                                                const std::vector<Strike>& strikes,
                                                InTimeWindows windows) {
  using Timing = PracticeResult::Judged::Timing;
  // For each step and key, how far from the moment it came.
  std::vector<std::vector<std::optional<double>>> came(steps.size());
  for (std::size_t s = 0; s < steps.size(); ++s)
    came[s].resize(steps[s].keys.size());
  std::vector<int> wrong(steps.size(), 0);

  for (const Strike& strike : strikes) {
    std::optional<std::size_t> best, bestKey;
    double bestDistance = std::numeric_limits<double>::infinity();
    std::optional<std::size_t> nearest;
    double nearestDistance = std::numeric_limits<double>::infinity();
    for (std::size_t s = 0; s < steps.size(); ++s) {
      const double distance = std::abs(strike.ms - steps[s].onsetMs);
      if (distance < nearestDistance) {
        nearestDistance = distance;
        nearest = s;
      }
      if (distance > windows.outerMs || distance >= bestDistance)
        continue;
      const auto key = std::find(steps[s].keys.begin(), steps[s].keys.end(), strike.note);
      const auto k = static_cast<std::size_t>(key - steps[s].keys.begin());
      if (key == steps[s].keys.end() || came[s][k])
        continue;
      best = s;
      bestKey = k;
      bestDistance = distance;
    }
    if (best)
      came[*best][*bestKey] = strike.ms - steps[*best].onsetMs;
    else if (nearest)
      ++wrong[*nearest];
  }

  std::vector<PracticeResult::Judged> judged;
  for (std::size_t s = 0; s < steps.size(); ++s) {
    Timing timing = Timing::OnTime;
    double furthest = 0;
    for (const std::optional<double>& c : came[s]) {
      if (!c) {
        timing = Timing::Missed;
        break;
      }
      if (std::abs(*c) > std::abs(furthest))
        furthest = *c;
    }
    if (timing != Timing::Missed && std::abs(furthest) > windows.onTimeMs)
      timing = furthest < 0 ? Timing::Early : Timing::Late;
    judged.push_back({steps[s].bar, wrong[s], timing});
  }
  return judged;
}

PracticeResult inTimeResult(std::vector<PracticeResult::Judged> judged, std::int64_t ms) {
  PracticeResult result;
  result.inTime = true;
  result.notes = static_cast<int>(judged.size());
  result.rightFirstTry =
      static_cast<int>(std::count_if(judged.begin(), judged.end(), [](const auto& j) {
        return j.timing == PracticeResult::Judged::Timing::OnTime;
      }));
  result.ms = ms;
  result.judged = std::move(judged);
  return result;
}

} // namespace sonvirel
