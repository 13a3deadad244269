#include "midi/signal_measures.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>

namespace sonvirel::test {
namespace {

void fft(std::vector<std::complex<double>>& a) {
  const std::size_t n = a.size();
  for (std::size_t i = 1, j = 0; i < n; ++i) {
    std::size_t bit = n >> 1;
    for (; j & bit; bit >>= 1)
      j ^= bit;
    j ^= bit;
    if (i < j)
      std::swap(a[i], a[j]);
  }
  for (std::size_t len = 2; len <= n; len <<= 1) {
    const std::complex<double> root = std::polar(1.0, -2 * std::numbers::pi / double(len));
    for (std::size_t i = 0; i < n; i += len) {
      std::complex<double> w = 1;
      for (std::size_t k = 0; k < len / 2; ++k, w *= root) {
        const std::complex<double> u = a[i + k], v = a[i + k + len / 2] * w;
        a[i + k] = u + v;
        a[i + k + len / 2] = u - v;
      }
    }
  }
}

} // namespace

float peak(const std::vector<float>& samples) {
  float p = 0;
  for (float s : samples)
    p = std::max(p, std::fabs(s));
  return p;
}

namespace {

// Magnitudes of the Hann-windowed spectrum of the first power-of-two samples.
std::vector<double> magnitudes(const std::vector<float>& samples) {
  std::size_t n = 1;
  while (n * 2 <= samples.size())
    n *= 2;
  if (n < 4)
    return {};
  std::vector<std::complex<double>> spectrum(n);
  for (std::size_t i = 0; i < n; ++i) {
    const double hann = 0.5 - 0.5 * std::cos(2 * std::numbers::pi * double(i) / double(n - 1));
    spectrum[i] = samples[i] * hann;
  }
  fft(spectrum);
  std::vector<double> magnitude(n / 2);
  for (std::size_t i = 0; i < n / 2; ++i)
    magnitude[i] = std::abs(spectrum[i]);
  return magnitude;
}

} // namespace

double dominantFrequency(const std::vector<float>& samples, double sampleRate) {
  const std::vector<double> magnitude = magnitudes(samples);
  if (magnitude.empty())
    return 0;
  const double binHz = sampleRate / double(magnitude.size() * 2);
  const std::size_t first = std::max<std::size_t>(1, std::size_t(20 / binHz) + 1);
  const std::size_t best = std::size_t(
      std::max_element(magnitude.begin() + first, magnitude.end() - 1) - magnitude.begin());
  // A parabola through the log magnitudes around the peak finds it between bins.
  const double a = std::log(magnitude[best - 1] + 1e-30), b = std::log(magnitude[best] + 1e-30),
               c = std::log(magnitude[best + 1] + 1e-30);
  const double denominator = a - 2 * b + c;
  const double offset = denominator == 0 ? 0 : 0.5 * (a - c) / denominator;
  return (double(best) + offset) * binHz;
}

double pitch(const std::vector<float>& samples, double sampleRate, double lowest, double highest) {
  const auto longestLag = std::size_t(sampleRate / lowest);
  const auto shortestLag = std::max<std::size_t>(2, std::size_t(sampleRate / highest));
  if (samples.size() < 2 * longestLag)
    return 0;
  const std::size_t window = std::min<std::size_t>(samples.size() - longestLag, 8192);
  std::vector<double> difference(longestLag + 1, 0.0);
  for (std::size_t lag = 1; lag <= longestLag; ++lag) {
    double sum = 0;
    for (std::size_t i = 0; i < window; ++i) {
      const double d = double(samples[i]) - double(samples[i + lag]);
      sum += d * d;
    }
    difference[lag] = sum;
  }
  // Each lag's difference against the mean of the shorter lags': a repetition dips
  // well below 1, and the first deep dip is the period, not one of its multiples.
  std::vector<double> normalised(longestLag + 1, 1.0);
  double running = 0;
  for (std::size_t lag = 1; lag <= longestLag; ++lag) {
    running += difference[lag];
    normalised[lag] = running > 0 ? difference[lag] * double(lag) / running : 1.0;
  }
  std::size_t best = 0;
  for (std::size_t lag = shortestLag; lag < longestLag; ++lag) {
    if (normalised[lag] < 0.2) {
      while (lag + 1 < longestLag && normalised[lag + 1] < normalised[lag])
        ++lag;
      best = lag;
      break;
    }
  }
  if (best == 0) {
    best = std::size_t(std::min_element(normalised.begin() + long(shortestLag),
                                        normalised.begin() + long(longestLag)) -
                       normalised.begin());
    if (normalised[best] > 0.5)
      return 0;
  }
  const double a = normalised[best - 1], b = normalised[best], c = normalised[best + 1];
  const double denominator = a - 2 * b + c;
  const double offset = denominator == 0 ? 0 : 0.5 * (a - c) / denominator;
  return sampleRate / (double(best) + offset);
}

std::vector<double> bandShares(const std::vector<float>& samples, double sampleRate) {
  const std::vector<double> magnitude = magnitudes(samples);
  std::vector<double> shares;
  if (magnitude.empty())
    return shares;
  const double binHz = sampleRate / double(magnitude.size() * 2);
  double total = 0;
  for (double low = 50; low < 12000; low *= std::pow(2.0, 1.0 / 6)) {
    const double high = low * std::pow(2.0, 1.0 / 6);
    double energy = 0;
    for (auto bin = std::size_t(low / binHz); bin < std::size_t(high / binHz); ++bin) {
      if (bin < magnitude.size())
        energy += magnitude[bin] * magnitude[bin];
    }
    shares.push_back(energy);
    total += energy;
  }
  for (double& share : shares)
    share = total > 0 ? share / total : 0;
  return shares;
}

double spectralDistance(const std::vector<double>& a, const std::vector<double>& b) {
  double sum = 0;
  for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i)
    sum += std::fabs(a[i] - b[i]);
  return sum / 2;
}

std::vector<double> blockLevels(const std::vector<float>& samples, std::size_t blockFrames) {
  std::vector<double> levels;
  for (std::size_t at = 0; blockFrames > 0 && at + blockFrames <= samples.size();
       at += blockFrames) {
    double sum = 0;
    for (std::size_t i = at; i < at + blockFrames; ++i)
      sum += double(samples[i]) * double(samples[i]);
    levels.push_back(std::sqrt(sum / double(blockFrames)));
  }
  return levels;
}

} // namespace sonvirel::test
