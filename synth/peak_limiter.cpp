#include "synth/peak_limiter.h"

#include <algorithm>
#include <cmath>

namespace sonvirel {

PeakLimiter::PeakLimiter(double sampleRate)
    : release_(static_cast<float>(std::exp(-1.0 / (ReleaseSeconds * sampleRate)))) {}

void PeakLimiter::apply(float* left, float* right, int frames) {
  for (int i = 0; i < frames; ++i) {
    const float level = std::max(std::fabs(left[i]), std::fabs(right[i]));
    // The envelope never falls below the current sample, so the scaled sample
    // never exceeds the threshold (but for rounding): no look-ahead needed.
    envelope_ = std::max(level, envelope_ * release_);
    if (envelope_ > Threshold) {
      const float gain = Threshold / envelope_;
      left[i] *= gain;
      right[i] *= gain;
    }
  }
}

} // namespace sonvirel
