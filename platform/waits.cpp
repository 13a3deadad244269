#include "platform/waits.h"

#include "platform/termination_signals.h"

#include <QCoreApplication>

namespace sonvirel {

void SystemWaits::sleep(int ms) { sleepUnlessSignalled(ms); }

void SystemWaits::pumpMessages() { dispatchPendingEvents(); }

void dispatchPendingEvents() {
  // Nested inside a handler, processEvents alone leaves events posted before that
  // handler started; every waiting event must run here.
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents(QEventLoop::AllEvents);
}

} // namespace sonvirel
