#include "platform/waits.h"

#include "platform/termination_signals.h"

#include <QCoreApplication>
#include <QTimer>
#include <chrono>

namespace sonvirel {

void SystemWaits::sleep(int ms) { sleepUnlessSignalled(ms); }

void SystemWaits::sleepUntil(std::int64_t dueMs) {
  sleepUnlessSignalledUntil(
      std::chrono::steady_clock::time_point(std::chrono::milliseconds(dueMs)));
}

void SystemWaits::pumpMessages() { dispatchPendingEvents(); }

void SystemWaits::awaitInput(int ms) {
  if (ms == 0 || terminationSignalled()) {
    dispatchPendingEvents();
    return;
  }
  // The timer's event ends the sleep at the latest; a signal's pipe, a click or a
  // posted MIDI note end it sooner.
  QTimer limit;
  limit.setSingleShot(true);
  if (ms > 0)
    limit.start(ms);
  QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

std::int64_t SystemWaits::nowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

void dispatchPendingEvents() {
  // Nested inside a handler, processEvents alone leaves events posted before that
  // handler started; every waiting event must run here.
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents(QEventLoop::AllEvents);
}

} // namespace sonvirel
