#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>

namespace sonvirel {

// The two ways the program lets time pass: a blocking wait, during which no input is
// handled, and a pump that runs every pending window event to its end. Tests pass in
// their own, so that waits take no time and show up in one log.
class Waits {
public:
  virtual ~Waits() = default;
  // Blocks the thread for ms milliseconds. A length of zero or less waits not at all.
  void wait(int ms) {
    // A negative length would otherwise be an endless wait.
    if (ms > 0)
      sleep(ms);
  }
  // Blocks until the moment dueMs of nowMs(), never before it; a moment past waits not
  // at all. Waiting until moments keeps a melody's tempo: lengths added up would add
  // each wait's own lateness too.
  void waitUntil(std::int64_t dueMs) {
    if (dueMs > nowMs())
      sleepUntil(dueMs);
  }
  // Dispatches every pending event, nested handlers included, and returns when none is left.
  virtual void pumpMessages() = 0;
  // Sleeps until an event comes (a click, a key, a MIDI note, a timer) or ms pass,
  // whichever is first, and runs what came, nested handlers included. UntilInput: no
  // time limit. Once the program has been told to end, it waits not at all.
  static constexpr int UntilInput = -1;
  virtual void awaitInput(int ms) = 0;
  // A steady clock in milliseconds, for what is timed against input.
  virtual std::int64_t nowMs() = 0;

protected:
  virtual void sleep(int ms) = 0;
  // Until the moment dueMs, which lies ahead.
  virtual void sleepUntil(std::int64_t dueMs) {
    sleep(
        static_cast<int>(std::min<std::int64_t>(dueMs - nowMs(), std::numeric_limits<int>::max())));
  }
};

// The program's own: once it has been told to end, nothing waits any more.
class SystemWaits final : public Waits {
public:
  void pumpMessages() override;
  void awaitInput(int ms) override;
  std::int64_t nowMs() override;

protected:
  void sleep(int ms) override;
  // To the moment itself, not to the whole millisecond the clock reads now.
  void sleepUntil(std::int64_t dueMs) override;
};

// What every pump does, whichever waits are in place.
void dispatchPendingEvents();

} // namespace sonvirel
