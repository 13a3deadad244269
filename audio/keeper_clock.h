#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>

namespace sonvirel {

// The time and the timed waits of the output keeper, so that tests can run its rules
// without waiting.
class KeeperClock {
public:
  virtual ~KeeperClock() = default;
  virtual std::int64_t nowNs() const = 0;
  // Waits on changed, with lock held, until done() or for wait; returns done().
  virtual bool waitFor(std::unique_lock<std::mutex>& lock, std::condition_variable& changed,
                       std::chrono::milliseconds wait, const std::function<bool()>& done) = 0;
};

// The steady clock, and waits that take their time.
KeeperClock& steadyKeeperClock();

} // namespace sonvirel
