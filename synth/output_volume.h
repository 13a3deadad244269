#pragma once

#include "midi/stereo_volume.h"

#include <cstdint>
#include <mutex>

namespace sonvirel {

// The stereo output volume of the built-in synthesizer. Any thread sets it; the
// audio thread applies it, moving each channel's gain towards its target at a
// limited rate so that a change never clicks.
//
// The program sets the volume in pairs: a call on the open port, which carries one
// word (left only, right 0), and at once a call on the device with both words. The
// port call is therefore held back until the device call replaces it, so the audio
// thread never plays the half-made pair with the right channel dropped. A port call
// that nothing follows still takes effect, HoldSeconds of audio later.
class OutputVolume {
public:
  static constexpr StereoVolume Full{65535, 65535};
  // A change from silence to full volume takes this long.
  static constexpr double RampSeconds = 0.005;
  // Far longer than the gap between the two calls of a pair, even on a busy machine.
  static constexpr double HoldSeconds = 0.05;

  explicit OutputVolume(double sampleRate);

  void set(StereoVolume volume);
  // The same, held back as described above.
  void setHeld(StereoVolume volume);
  // The volume last set, held or not.
  StereoVolume get() const;

  // Scales one block in place. Only one thread at a time may call it.
  void apply(float* left, float* right, int frames);

private:
  StereoVolume target(int frames);

  mutable std::mutex mutex_; // never waited for by the audio thread
  StereoVolume settled_ = Full;
  StereoVolume held_ = Full;
  bool holding_ = false;
  std::uint32_t heldSerial_ = 0;

  // The audio thread's own.
  StereoVolume applied_ = Full;
  std::uint32_t seenSerial_ = 0;
  int heldFrames_ = 0;
  const int holdFrames_;
  float step_;
  float left_ = 1.0f;
  float right_ = 1.0f;
};

} // namespace sonvirel
