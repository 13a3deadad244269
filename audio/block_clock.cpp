#include "audio/block_clock.h"

#include <cmath>

namespace sonvirel {

std::int64_t BlockClock::frontierNs() const {
  // Counted in frames from the anchor: adding up rounded block lengths would drift.
  return anchorNs_ +
         static_cast<std::int64_t>(std::llround(double(framesSinceAnchor_) * 1e9 / sampleRate_));
}

std::int64_t BlockClock::next(std::int64_t nowNs, int frames, std::int64_t aheadNs,
                              bool afterPause) {
  const std::int64_t behindNs = nowNs - frontierNs();
  if (!started_ || behindNs > aheadNs || (afterPause && behindNs > 0)) {
    anchorNs_ = nowNs;
    framesSinceAnchor_ = 0;
    started_ = true;
  }
  const std::int64_t begins = frontierNs() - aheadNs;
  framesSinceAnchor_ += frames > 0 ? frames : 0;
  return begins;
}

} // namespace sonvirel
