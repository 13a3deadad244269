#include "sound_checks.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace sonvirel::desktop {

namespace {

// Runs of at least 8 frames of exact zeros on both channels, shorter than MaxDropout:
// (first frame, length) each.
std::vector<std::pair<std::size_t, std::size_t>> dropouts(const test::Stereo& sound) {
  std::vector<std::pair<std::size_t, std::size_t>> runs;
  const std::size_t n = std::min(sound.left.size(), sound.right.size());
  for (std::size_t i = 0; i < n;) {
    std::size_t end = i;
    while (end < n && sound.left[end] == 0.0f && sound.right[end] == 0.0f)
      ++end;
    if (end - i >= 8 && end - i < MaxDropout && i > 0 && end < n)
      runs.emplace_back(i, end - i);
    i = std::max(end, i + 1);
  }
  return runs;
}

} // namespace

test::Stereo withoutDropouts(const test::Stereo& sound) {
  test::Stereo closed;
  std::size_t from = 0;
  const auto keep = [&](std::size_t until) {
    closed.left.insert(closed.left.end(), sound.left.begin() + long(from),
                       sound.left.begin() + long(until));
    closed.right.insert(closed.right.end(), sound.right.begin() + long(from),
                        sound.right.begin() + long(until));
  };
  for (const auto& [first, length] : dropouts(sound)) {
    keep(first);
    from = first + length;
  }
  keep(std::min(sound.left.size(), sound.right.size()));
  return closed;
}

int countDropouts(const test::Stereo& sound) { return int(dropouts(sound).size()); }

double rms(const std::vector<float>& samples) {
  double sum = 0;
  for (float s : samples)
    sum += double(s) * double(s);
  return samples.empty() ? 0 : std::sqrt(sum / double(samples.size()));
}

float loudest(const test::Stereo& sound) {
  return std::max(test::peak(sound.left), test::peak(sound.right));
}

std::optional<std::size_t> onset(const test::Stereo& sound) {
  for (std::size_t i = 0; i < sound.left.size(); ++i) {
    if (std::fabs(sound.left[i]) > Silence || std::fabs(sound.right[i]) > Silence)
      return i;
  }
  return std::nullopt;
}

std::vector<float> slice(const std::vector<float>& samples, std::size_t from, std::size_t count) {
  if (from >= samples.size())
    return {};
  const std::size_t end = std::min(samples.size(), from + count);
  return {samples.begin() + long(from), samples.begin() + long(end)};
}

double medianPitch(const std::vector<float>& samples, double sampleRate) {
  constexpr std::size_t window = 4096;
  std::vector<double> pitches;
  for (std::size_t at = 0; at + window <= samples.size(); at += window / 2) {
    const double pitch = test::pitch(slice(samples, at, window), sampleRate);
    if (pitch > 0)
      pitches.push_back(pitch);
  }
  if (pitches.empty())
    return 0;
  std::nth_element(pitches.begin(), pitches.begin() + long(pitches.size() / 2), pitches.end());
  return pitches[pitches.size() / 2];
}

} // namespace sonvirel::desktop
