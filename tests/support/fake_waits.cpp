#include "support/fake_waits.h"

namespace sonvirel::test {

void FakeWaits::sleep(int ms) {
  log_.add(QString("sleep %1").arg(ms));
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
