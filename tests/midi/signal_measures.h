#pragma once

#include <vector>

namespace sonvirel::test {

struct Stereo {
  std::vector<float> left;
  std::vector<float> right;
};

// Largest absolute sample.
float peak(const std::vector<float>& samples);

// Frequency of the strongest component above 20 Hz, from a Hann-windowed spectrum
// of the first power-of-two samples, refined between bins.
double dominantFrequency(const std::vector<float>& samples, double sampleRate);

} // namespace sonvirel::test
