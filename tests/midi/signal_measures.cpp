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

double dominantFrequency(const std::vector<float>& samples, double sampleRate) {
  std::size_t n = 1;
  while (n * 2 <= samples.size())
    n *= 2;
  if (n < 4)
    return 0;
  std::vector<std::complex<double>> spectrum(n);
  for (std::size_t i = 0; i < n; ++i) {
    const double hann = 0.5 - 0.5 * std::cos(2 * std::numbers::pi * double(i) / double(n - 1));
    spectrum[i] = samples[i] * hann;
  }
  fft(spectrum);
  const double binHz = sampleRate / double(n);
  std::vector<double> magnitude(n / 2);
  for (std::size_t i = 0; i < n / 2; ++i)
    magnitude[i] = std::abs(spectrum[i]);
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

} // namespace sonvirel::test
