#include "platform/waits.h"

#include <QCoreApplication>
#include <chrono>
#include <thread>

namespace sonvirel {
namespace {

class RealWaits final : public Waits {
public:
  void sleep(int ms) override { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }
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
