#include "sound/midi/output_volume.h"

#include <algorithm>

namespace sonvirel {
namespace {

float gainOf(std::uint32_t word) { return static_cast<float>(word & 0xFFFF) / 65535.0f; }

// Moves gain towards target by at most step, then scales the block with it.
void ramp(float* samples, int frames, float& gain, float target, float step) {
  for (int i = 0; i < frames; ++i) {
    if (gain == target) {
      if (gain != 1.0f)
        std::for_each(samples + i, samples + frames, [gain](float& s) { s *= gain; });
      return;
    }
    gain = gain < target ? std::min(target, gain + step) : std::max(target, gain - step);
    samples[i] *= gain;
  }
}

} // namespace

OutputVolume::OutputVolume(double sampleRate)
    : step_(static_cast<float>(1.0 / std::max(1.0, RampSeconds * sampleRate))) {}

void OutputVolume::apply(float* left, float* right, int frames) {
  const std::uint32_t target = get();
  ramp(left, frames, left_, gainOf(target), step_);
  ramp(right, frames, right_, gainOf(target >> 16), step_);
}

} // namespace sonvirel
