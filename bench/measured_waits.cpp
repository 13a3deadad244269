#include "measured_waits.h"

#include <QCoreApplication>

namespace sonvirel::bench {

void MeasuredWaits::sleep(int ms) {
  requestedMs += ms;
  ++sleeps;
  // The program's own wait: put back for the one call, then this tally again. Nothing
  // else runs during a blocking wait, so nothing can see the swap.
  const auto start = Clock::now();
  setWaits(nullptr);
  Sleep(ms);
  setWaits(this);
  slept += Clock::now() - start;
}

void MeasuredWaits::processMessages() {
  // The same pump as the program's; kept here so that handlers nested in it would still
  // be counted.
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents(QEventLoop::AllEvents);
}

} // namespace sonvirel::bench
