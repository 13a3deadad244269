#include "support/fake_waits.h"

#include <algorithm>
#include <stdexcept>

namespace sonvirel::test {

void FakeWaits::sleep(int ms) {
  log_.add(QString("sleep %1").arg(ms));
  nowMs_ += ms;
  ++waits_;
  auto it = scheduled_.find(waits_);
  if (it != scheduled_.end()) {
    auto action = std::move(it->second);
    scheduled_.erase(it);
    action();
  }
}

void FakeWaits::pumpMessages() {
  if (logPumps)
    log_.add("pump");
  dispatchPendingEvents();
}

} // namespace sonvirel::test

namespace sonvirel::test {

void FakeWaits::awaitInput(int ms) {
  log_.add(ms < 0 ? QString("await") : QString("await %1").arg(ms));
  ++awaits_;
  if (!inputAt_.empty() && (ms < 0 || inputAt_.begin()->first <= nowMs_ + ms)) {
    auto action = std::move(inputAt_.begin()->second);
    nowMs_ = std::max(nowMs_, inputAt_.begin()->first);
    inputAt_.erase(inputAt_.begin());
    action();
    dispatchPendingEvents();
    return;
  }
  auto it = scheduledInput_.find(awaits_);
  if (it == scheduledInput_.end()) {
    if (ms < 0)
      throw std::runtime_error("waiting for input that never comes");
    nowMs_ += ms;
    dispatchPendingEvents();
    return;
  }
  auto [afterMs, action] = std::move(it->second);
  scheduledInput_.erase(it);
  nowMs_ += ms < 0 ? afterMs : std::min(afterMs, ms);
  action();
  dispatchPendingEvents();
}

} // namespace sonvirel::test
