#pragma once

#include <algorithm>
#include <chrono>

namespace sonvirel {

// The waits before each try to open a lost output again: the first at once (a
// restarted server may be back already, and the next note should not wait), then
// ever longer, so that an absent server costs an idle program nothing.
class BackOff {
public:
  static constexpr std::chrono::milliseconds FirstRetry{100};
  static constexpr std::chrono::milliseconds LongestRetry{2000};

  // The wait before the next try.
  std::chrono::milliseconds next() {
    const std::chrono::milliseconds wait = wait_;
    wait_ = std::clamp(wait_ * 2, FirstRetry, LongestRetry);
    return wait;
  }

private:
  std::chrono::milliseconds wait_{0};
};

} // namespace sonvirel
