#pragma once

#include <cstdint>

namespace sonvirel {

class Waits;

// The moments a melody's events are due at, on the waits' clock: each a time after the
// melody's start, so that the waits between them never add up their lateness. Input
// that runs nested while a note is held (a key held for 800 ms) holds the melody up:
// a wait that starts later than HeldUpMs past its moment moves every later moment by
// as much, and the melody goes on from there instead of hurrying to catch up.
class Pace {
public:
  static constexpr std::int64_t HeldUpMs = 50;

  // The melody starts now.
  explicit Pace(Waits& waits);
  // The moment of the event atMs after the start (at least the last one's).
  std::int64_t dueAt(std::int64_t atMs);
  // The moment ms after the last one.
  std::int64_t dueAfter(std::int64_t ms) { return dueAt(lastMs_ + ms); }
  // Waits until the event atMs after the start is due.
  void waitUntil(std::int64_t atMs);
  void waitFor(std::int64_t ms) { waitUntil(lastMs_ + ms); }

private:
  Waits& waits_;
  std::int64_t originMs_;
  std::int64_t lastMs_ = 0;
};

} // namespace sonvirel
