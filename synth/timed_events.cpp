/*
 * Keeps the waiting messages in one vector sorted by moment, so that taking them is a matter of
 * cutting off its front. Each method holds the lock for its whole body but not between calls, so
 * an answer from one may be out of date by the next.
 */
#include "synth/timed_events.h"

#include <algorithm>

namespace sonvirel {

void TimedEvents::add(TimedMessage message) {
  const std::lock_guard lock(mutex_);
  // After every message of the same moment or earlier: nearly always at the end.
  const auto at = std::upper_bound(
      waiting_.begin(), waiting_.end(), message.madeNs,
      [](std::int64_t madeNs, const TimedMessage& waiting) { return madeNs < waiting.madeNs; });
  waiting_.insert(at, message);
}

// The limit is exclusive: with moments 10, 20 and 30 waiting, untilNs 20 takes only the first.
void TimedEvents::takeBefore(std::int64_t untilNs, std::vector<TimedMessage>& out) {
  const std::lock_guard lock(mutex_);
  const auto end = std::find_if(waiting_.begin(), waiting_.end(),
                                [&](const TimedMessage& m) { return m.madeNs >= untilNs; });
  out.insert(out.end(), waiting_.begin(), end);
  waiting_.erase(waiting_.begin(), end);
}

void TimedEvents::takeAll(std::vector<TimedMessage>& out) {
  const std::lock_guard lock(mutex_);
  out.insert(out.end(), waiting_.begin(), waiting_.end());
  waiting_.clear();
}

bool TimedEvents::empty() const {
  const std::lock_guard lock(mutex_);
  return waiting_.empty();
}

std::int64_t TimedEvents::earliestNs() const {
  const std::lock_guard lock(mutex_);
  return waiting_.empty() ? 0 : waiting_.front().madeNs;
}

} // namespace sonvirel
