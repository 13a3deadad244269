#include "platform/waits.h"

#include "platform/termination_signals.h"

#include <QCoreApplication>

namespace sonvirel {
namespace {

class RealWaits final : public Waits {
public:
  // Once the program has been told to end, nothing waits any more.
  void sleep(int ms) override { sleepUnlessSignalled(ms); }
  void pumpMessages() override { dispatchPendingEvents(); }
};

RealWaits realWaits;
Waits* current = &realWaits;

} // namespace

void setWaits(Waits* waits) { current = waits ? waits : &realWaits; }

void waitMs(int ms) {
  // A negative length would otherwise be an endless wait.
  if (ms <= 0)
    return;
  current->sleep(ms);
}

void pumpMessages() { current->pumpMessages(); }

void dispatchPendingEvents() {
  // Nested inside a handler, processEvents alone leaves events posted before that
  // handler started; every waiting event must run here.
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents(QEventLoop::AllEvents);
}

} // namespace sonvirel
