#include "signal_measures.h"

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

struct Spectrum {
  std::vector<double> magnitude; // bins 0 .. n/2 - 1
  double binHz = 0;
};

Spectrum spectrumOf(const std::vector<float>& samples, double sampleRate) {
  std::size_t n = 1;
  while (n * 2 <= samples.size())
    n *= 2;
  if (n < 4)
    return {};
  std::vector<std::complex<double>> bins(n);
  for (std::size_t i = 0; i < n; ++i) {
    const double hann = 0.5 - 0.5 * std::cos(2 * std::numbers::pi * double(i) / double(n - 1));
    bins[i] = samples[i] * hann;
  }
  fft(bins);
  Spectrum spectrum{std::vector<double>(n / 2), sampleRate / double(n)};
  for (std::size_t i = 0; i < n / 2; ++i)
    spectrum.magnitude[i] = std::abs(bins[i]);
  return spectrum;
}

// The strongest bin in [from, to), both within 1 .. size - 2.
std::size_t strongestBin(const Spectrum& s, std::size_t from, std::size_t to) {
  from = std::max<std::size_t>(from, 1);
  to = std::min(to, s.magnitude.size() - 1);
  if (from >= to)
    return 0;
  return std::size_t(std::max_element(s.magnitude.begin() + std::ptrdiff_t(from),
                                      s.magnitude.begin() + std::ptrdiff_t(to)) -
                     s.magnitude.begin());
}

// A parabola through the log magnitudes around the peak finds it between bins.
double refinedHz(const Spectrum& s, std::size_t best) {
  const double a = std::log(s.magnitude[best - 1] + 1e-30), b = std::log(s.magnitude[best] + 1e-30),
               c = std::log(s.magnitude[best + 1] + 1e-30);
  const double denominator = a - 2 * b + c;
  const double offset = denominator == 0 ? 0 : 0.5 * (a - c) / denominator;
  return (double(best) + offset) * s.binHz;
}

std::size_t firstAudibleBin(const Spectrum& s) { return std::size_t(20 / s.binHz) + 1; }

} // namespace

double fundamentalFrequency(const std::vector<float>& samples, double sampleRate) {
  const Spectrum s = spectrumOf(samples, sampleRate);
  if (s.magnitude.size() < 2)
    return 0;
  const std::size_t strongest = strongestBin(s, firstAudibleBin(s), s.magnitude.size());
  if (strongest == 0)
    return 0;
  const double strongestHz = refinedHz(s, strongest);
  for (int divisor = 4; divisor >= 2; --divisor) {
    // Within 3 % of the fraction, and a true peak, not the slope of a neighbour.
    const double centre = strongestHz / divisor / s.binHz;
    const auto from = std::size_t(std::max(centre * 0.97, 0.0));
    const auto to = std::size_t(centre * 1.03) + 2;
    const std::size_t bin = strongestBin(s, std::max(from, firstAudibleBin(s)), to);
    if (bin == 0 || s.magnitude[bin] < 0.1 * s.magnitude[strongest])
      continue;
    if (s.magnitude[bin] < s.magnitude[bin - 1] || s.magnitude[bin] < s.magnitude[bin + 1])
      continue;
    return refinedHz(s, bin);
  }
  return strongestHz;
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
  const Spectrum spectrum = spectrumOf(samples, sampleRate);
  const std::vector<double>& magnitude = spectrum.magnitude;
  std::vector<double> shares;
  if (magnitude.empty())
    return shares;
  const double binHz = spectrum.binHz;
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
