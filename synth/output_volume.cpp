#include "synth/output_volume.h"

#include "midi/stereo_volume.h"

#include <algorithm>

namespace sonvirel {
namespace {

float gainOf(std::uint16_t word) { return static_cast<float>(word) / 65535.0f; }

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

void OutputVolume::set(StereoVolume volume) {
  std::lock_guard lock(mutex_);
  settled_ = volume;
}

StereoVolume OutputVolume::get() const {
  std::lock_guard lock(mutex_);
  return settled_;
}

StereoVolume OutputVolume::target() {
  // A setter holds the lock for a few instructions; rather than wait, keep the
  // last target for one more block.
  std::unique_lock lock(mutex_, std::try_to_lock);
  if (!lock.owns_lock())
    return applied_;
  applied_ = settled_;
  return applied_;
}

void OutputVolume::apply(float* left, float* right, int frames) {
  const StereoVolume volume = target();
  ramp(left, frames, left_, gainOf(volume.left), step_);
  ramp(right, frames, right_, gainOf(volume.right), step_);
}

} // namespace sonvirel
