#pragma once

#include "midi/short_message.h"

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

namespace sonvirel {

// A message and the moment it was made, in nanoseconds of the steady clock.
struct TimedMessage {
  std::int64_t madeNs;
  ShortMessage message;
};

// Messages waiting for the block they sound in, in the order of their moments (those of
// one moment in the order they came). Any thread adds; the audio thread takes. The lock
// is held only to move a few messages, never while anything renders.
class TimedEvents {
public:
  void add(TimedMessage message);
  // Moves every message made before untilNs to the end of out.
  void takeBefore(std::int64_t untilNs, std::vector<TimedMessage>& out);
  // Moves every message to the end of out.
  void takeAll(std::vector<TimedMessage>& out);
  bool empty() const;
  // The moment of the earliest message waiting; only when not empty.
  std::int64_t earliestNs() const;

private:
  mutable std::mutex mutex_;
  std::vector<TimedMessage> waiting_;
};

} // namespace sonvirel
