#include "measured_waits.h"

namespace sonvirel::bench {

void MeasuredWaits::sleep(int ms) {
  requestedMs += ms;
  ++sleeps;
  // The program's own wait: put back for the one call, then this tally again. Nothing
  // else runs during a blocking wait, so nothing can see the swap.
  const auto start = Clock::now();
  setWaits(nullptr);
  waitMs(ms);
  setWaits(this);
  slept += Clock::now() - start;
}

// The program's own pump: handlers nested in it are still counted.
void MeasuredWaits::pumpMessages() { dispatchPendingEvents(); }

} // namespace sonvirel::bench
