#include "audio/stream_request.h"

#include "audio/learned_queue.h"

namespace sonvirel {
namespace {

// PipeWire's default quantum: 1024 frames at 48 kHz. A frame less, after the request
// is rounded to whole frames, and PipeWire takes the next shorter quantum, half of it.
constexpr double PipeWireGraphPeriodMs = 1024 * 1000.0 / 48000;
constexpr double RoundingMs = 0.1;

} // namespace

StreamRequest streamRequest(const LearnedQueue& queue, bool onPipeWire) {
  if (!onPipeWire)
    return {2 * queue.marginMs(), queue.leastRequestMs()};
  return {queue.marginMs() + 2 * PipeWireGraphPeriodMs + RoundingMs, queue.leastRequestMs()};
}

} // namespace sonvirel
