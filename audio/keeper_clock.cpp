#include "audio/keeper_clock.h"

namespace sonvirel {
namespace {

class SteadyKeeperClock final : public KeeperClock {
public:
  std::int64_t nowNs() const override {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
  }
  bool waitFor(std::unique_lock<std::mutex>& lock, std::condition_variable& changed,
               std::chrono::milliseconds wait, const std::function<bool()>& done) override {
    return changed.wait_for(lock, wait, done);
  }
};

} // namespace

KeeperClock& steadyKeeperClock() {
  static SteadyKeeperClock clock;
  return clock;
}

} // namespace sonvirel
