#pragma once

#include "midi/stereo_volume.h"

#include <cstdint>
#include <mutex>

namespace sonvirel {

// The stereo output volume of the built-in synthesizer. Any thread sets it; the
// audio thread applies it, moving each channel's gain towards its target at a
// limited rate so that a change never clicks.
class OutputVolume {
public:
  static constexpr StereoVolume Full{65535, 65535};
  // A change from silence to full volume takes this long.
  static constexpr double RampSeconds = 0.005;

  explicit OutputVolume(double sampleRate);

  void set(StereoVolume volume);
  // The volume last set.
  StereoVolume get() const;

  // Scales one block in place. Only one thread at a time may call it.
  void apply(float* left, float* right, int frames);

private:
  StereoVolume target();

  mutable std::mutex mutex_; // never waited for by the audio thread
  StereoVolume settled_ = Full;

  // The audio thread's own.
  StereoVolume applied_ = Full;
  float step_;
  float left_ = 1.0f;
  float right_ = 1.0f;
};

} // namespace sonvirel
