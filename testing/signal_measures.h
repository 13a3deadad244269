#pragma once

#include <cstddef>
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

// Pitch of a periodic sound in Hz (the YIN method: the lag at which the sound best
// repeats itself), between lowest and highest; 0 when nothing repeats.
double pitch(const std::vector<float>& samples, double sampleRate, double lowest = 50,
             double highest = 2500);

// How the sound's energy spreads over sixth-octave bands from 50 Hz to 12 kHz, summing
// to 1: what tells one instrument from another on the same note.
std::vector<double> bandShares(const std::vector<float>& samples, double sampleRate);

// Half the summed difference of two band shares: 0 for the same spread, 1 for none shared.
double spectralDistance(const std::vector<double>& a, const std::vector<double>& b);

// Root mean square of each block of blockFrames samples.
std::vector<double> blockLevels(const std::vector<float>& samples, std::size_t blockFrames);

} // namespace sonvirel::test
