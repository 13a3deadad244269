#pragma once

#include <vector>

namespace sonvirel::test {

struct Stereo {
  std::vector<float> left;
  std::vector<float> right;
};

// Largest absolute sample.
float peak(const std::vector<float>& samples);

// The pitch of a harmonic tone, from a Hann-windowed spectrum of the first
// power-of-two samples, refined between bins: the strongest component above 20 Hz,
// or the lowest whole-number fraction of it (down to a quarter) that stands out as a
// peak of at least a tenth of its strength. Many soundfonts' low piano notes are
// loudest in their second harmonic.
double fundamentalFrequency(const std::vector<float>& samples, double sampleRate);

} // namespace sonvirel::test
