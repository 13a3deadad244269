#include "audio/learned_queue.h"

#include <algorithm>
#include <cmath>

namespace sonvirel {
namespace {

int clampQueue(double ms) {
  return std::clamp(static_cast<int>(std::ceil(ms)), LearnedQueue::ShortestMs,
                    LearnedQueue::LongestMs);
}

} // namespace

LearnedQueue::LearnedQueue(int startMs, std::int64_t nowMs)
    : queueMs_(clampQueue(startMs)), changedAtMs_(nowMs) {}

void LearnedQueue::requestCame(double lateMs) { worstLateMs_ = std::max(worstLateMs_, lateMs); }

std::optional<LearnedQueue::Growth> LearnedQueue::afterBlock(unsigned underflows, bool afterPause,
                                                             std::int64_t nowMs) {
  // The server ran dry during the pause on purpose: that underflow is the pause's own.
  if (afterPause)
    underflowsSeen_ = underflows;
  if (underflows == underflowsSeen_)
    return std::nullopt;
  underflowsSeen_ = underflows;
  if ((grownAtMs_ >= 0 && nowMs - grownAtMs_ < SettlingMs) || queueMs_ >= LongestMs)
    return std::nullopt;
  const double covering = worstLateMs_ * Headroom + 2 * PeriodMs;
  queueMs_ = clampQueue(std::max(covering, queueMs_ * LeastGrowth));
  changedAtMs_ = grownAtMs_ = nowMs;
  const Growth growth{static_cast<int>(std::ceil(worstLateMs_)), queueMs_};
  worstLateMs_ = 0;
  return growth;
}

std::optional<int> LearnedQueue::inSilence(std::int64_t nowMs) {
  if (nowMs - changedAtMs_ < CleanStretchMs)
    return std::nullopt;
  const double needed = worstLateMs_ * Headroom + 2 * PeriodMs;
  const int shrunk = clampQueue(std::max(needed, queueMs_ * MostShrink));
  changedAtMs_ = nowMs;
  if (shrunk >= queueMs_)
    return std::nullopt;
  queueMs_ = shrunk;
  return shrunk;
}

int startingQueueMs(std::optional<int> keptMs) {
  return keptMs ? clampQueue(*keptMs) : LearnedQueue::DefaultMs;
}

} // namespace sonvirel
