#include "support/fake_waits.h"

#include <QCoreApplication>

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

void FakeWaits::processMessages() {
  if (logPumps)
    log_.add("pump");
  // Nested inside a handler, processEvents alone leaves events posted before that
  // handler started; every waiting event must run here.
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents(QEventLoop::AllEvents);
}

} // namespace sonvirel::test
