#pragma once

namespace sonvirel {

// Keeps the synthesizer's output below full scale. Some General MIDI sounds (the
// string ensemble above all) are loud enough that a six-note chord would clip; the
// limiter turns both channels down together the moment a peak would pass the
// threshold and lets them come back up slowly, so quieter playing passes untouched.
class PeakLimiter {
public:
  static constexpr float Threshold = 0.9f;
  static constexpr double ReleaseSeconds = 0.25;

  explicit PeakLimiter(double sampleRate);

  // Scales one block in place. Only one thread at a time may call it.
  void apply(float* left, float* right, int frames);

private:
  float release_;      // per-sample decay of the envelope
  float envelope_ = 0; // the loudest recent peak, decaying
};

} // namespace sonvirel
