#pragma once

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace sonvirel {

// The one percentile of our C++ measurements: nearest-rank percentile (q in 0..1) of the samples; 0
// for none.
inline double percentile(std::vector<double> samples, double q) {
  if (samples.empty())
    return 0;
  std::sort(samples.begin(), samples.end());
  const auto rank = static_cast<std::size_t>(std::ceil(q * static_cast<double>(samples.size())));
  return samples[std::clamp<std::size_t>(rank, 1, samples.size()) - 1];
}

// One line of figures: count, median, 99th percentile and maximum in microseconds.
inline void printMicroseconds(const char* what, const std::vector<double>& us) {
  std::printf("%-34s n=%-5zu median %8.1f us   p99 %8.1f us   max %8.1f us\n", what, us.size(),
              percentile(us, 0.5), percentile(us, 0.99), percentile(us, 1.0));
}

} // namespace sonvirel
