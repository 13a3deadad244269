#pragma once

#include "platform/waits.h"
#include "timestamping_midi_output.h"

#include <cstdint>

namespace sonvirel::bench {

// The program's real waits with a tally: what the playback asked to wait for, and how
// long it actually spent inside the waits.
class MeasuredWaits final : public Waits {
public:
  void pumpMessages() override;
  void awaitInput(int ms) override { system_.awaitInput(ms); }
  std::int64_t nowMs() override { return system_.nowMs(); }

  std::int64_t requestedMs = 0;
  Clock::duration slept{};
  long sleeps = 0;

protected:
  void sleep(int ms) override;

private:
  SystemWaits system_;
};

} // namespace sonvirel::bench
