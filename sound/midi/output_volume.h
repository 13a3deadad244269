#pragma once

#include <atomic>
#include <cstdint>

namespace sonvirel {

// The stereo output volume of the built-in synthesizer. Any thread sets it; the
// audio thread applies it, moving each channel's gain towards its target at a
// limited rate so that a change never clicks.
class OutputVolume {
public:
  static constexpr std::uint32_t Full = 0xFFFFFFFF;
  // A change from silence to full volume takes this long.
  static constexpr double RampSeconds = 0.005;

  explicit OutputVolume(double sampleRate);

  // Left word in bits 0..15, right word in bits 16..31, each 0..65535 linear.
  void set(std::uint32_t volume) { target_.store(volume, std::memory_order_relaxed); }
  std::uint32_t get() const { return target_.load(std::memory_order_relaxed); }

  // Scales one block in place. Only one thread at a time may call it.
  void apply(float* left, float* right, int frames);

private:
  std::atomic<std::uint32_t> target_{Full};
  float step_;
  float left_ = 1.0f;
  float right_ = 1.0f;
};

} // namespace sonvirel
