#pragma once

#include "platform/waits.h"

namespace sonvirel::bench {

// Blocking waits take no time; the message pump is the program's own, so everything a
// note does to the window still happens.
class NoSleepWaits final : public Waits {
public:
  void pumpMessages() override { dispatchPendingEvents(); }
  void awaitInput(int) override { dispatchPendingEvents(); }
  std::int64_t nowMs() override { return 0; }

protected:
  void sleep(int) override {}
};

} // namespace sonvirel::bench
