#include "measured_waits.h"

namespace sonvirel::bench {

void MeasuredWaits::sleep(int ms) {
  requestedMs += ms;
  ++sleeps;
  const auto start = Clock::now();
  system_.wait(ms);
  slept += Clock::now() - start;
}

// The program's own pump: handlers nested in it are still counted.
void MeasuredWaits::pumpMessages() { system_.pumpMessages(); }

} // namespace sonvirel::bench
