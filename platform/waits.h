#pragma once

namespace sonvirel {

// The two ways the program lets time pass: a blocking wait, during which no input is
// handled, and a pump that runs every pending window event to its end. Real in the
// program; tests put in their own so that waits take no time and show up in one log.
class Waits {
public:
  virtual ~Waits() = default;
  virtual void sleep(int ms) = 0;
  virtual void pumpMessages() = 0;
};

void setWaits(Waits* waits); // nullptr restores the real ones

// Blocks the thread for ms milliseconds. A length of zero or less waits not at all.
void waitMs(int ms);
// Dispatches every pending event, nested handlers included, and returns when none is left.
void pumpMessages();

// What every pump does, whichever waits are in place.
void dispatchPendingEvents();

} // namespace sonvirel
