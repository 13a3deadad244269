#pragma once

#include <cstdint>

namespace sonvirel {

// Which moment of the steady clock each rendered block begins at, for the events that
// sound in it: an event made at moment m sounds at the frame (m - eventsAt) x rate of a
// block that begins at eventsAt, so that every event sounds one steady delay after it
// was made, wherever the server's requests cut the blocks.
//
// The render frontier, the moment the next frame rendered stands for, moves on by each
// block's length; the output runs at most aheadNs ahead of the steady clock. A block
// begins at the frontier less aheadNs, so an event made now still falls on a frame not
// yet rendered. The frontier starts again at now where the stream starts anew: at the
// start, out of a pause in silence once what was queued has been played, and when it
// has fallen behind the clock by more than the whole queue. The new stream then begins
// with aheadNs of silence before the note that woke it, and a note after a rest is heard
// no sooner than one while sound plays. A request that merely comes late (the server
// still plays from its own buffer) moves nothing. Pure logic: times are passed in.
class BlockClock {
public:
  explicit BlockClock(double sampleRate) : sampleRate_(sampleRate) {}
  // The moment a block of frames, rendered now, begins at for its events; afterPause
  // when the output waited in silence before it.
  std::int64_t next(std::int64_t nowNs, int frames, std::int64_t aheadNs, bool afterPause = false);

private:
  const double sampleRate_;
  std::int64_t anchorNs_ = 0; // the frontier when it last started again
  std::int64_t framesSinceAnchor_ = 0;
  bool started_ = false;

  std::int64_t frontierNs() const;
};

} // namespace sonvirel
