#include "sound_checks.h"

#include "sink_recorder.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace sonvirel::desktop {

namespace {

// Sound within this many frames before and after a run of zeros makes it a gap.
constexpr std::size_t Around = 240; // 5 ms

bool soundsWithin(const test::Stereo& sound, std::size_t from, std::size_t to) {
  for (std::size_t i = from; i < to; ++i) {
    if (std::fabs(sound.left[i]) > Silence || std::fabs(sound.right[i]) > Silence)
      return true;
  }
  return false;
}

} // namespace

std::vector<std::size_t> gaps(const test::Stereo& sound) {
  std::vector<std::size_t> found;
  const std::size_t n = std::min(sound.left.size(), sound.right.size());
  for (std::size_t i = 0; i < n;) {
    std::size_t end = i;
    while (end < n && sound.left[end] == 0.0f && sound.right[end] == 0.0f)
      ++end;
    if (end - i >= MinGap && i > 0 && end < n &&
        soundsWithin(sound, i > Around ? i - Around : 0, i) &&
        soundsWithin(sound, end, std::min(n, end + Around)))
      found.push_back(i);
    i = std::max(end, i + 1);
  }
  return found;
}

double rms(const std::vector<float>& samples) {
  double sum = 0;
  for (float s : samples)
    sum += double(s) * double(s);
  return samples.empty() ? 0 : std::sqrt(sum / double(samples.size()));
}

float loudest(const test::Stereo& sound) {
  return std::max(test::peak(sound.left), test::peak(sound.right));
}

std::vector<double> noteStarts(const std::vector<float>& samples, std::size_t apartFrames) {
  constexpr std::size_t LevelFrames = 96; // 2 ms
  constexpr std::size_t RiseFrames = 480; // 10 ms
  std::vector<float> levels(samples.size());
  double squares = 0;
  for (std::size_t i = 0; i < samples.size(); ++i) {
    squares += double(samples[i]) * samples[i];
    if (i >= LevelFrames)
      squares -= double(samples[i - LevelFrames]) * samples[i - LevelFrames];
    levels[i] = float(std::sqrt(std::max(squares, 0.0) / LevelFrames));
  }
  std::vector<double> starts;
  if (levels.size() <= RiseFrames)
    return starts;
  std::vector<float> sorted = levels;
  const auto loudRank = std::ptrdiff_t(0.99 * double(sorted.size()));
  std::nth_element(sorted.begin(), sorted.begin() + loudRank, sorted.end());
  const float rise = sorted[std::size_t(loudRank)] / 3;
  std::size_t last = 0;
  bool any = false;
  for (std::size_t i = RiseFrames; i < levels.size(); ++i) {
    if ((any && i - last < apartFrames) || levels[i] - levels[i - RiseFrames] <= rise)
      continue;
    const float lowest = *std::min_element(levels.begin() + std::ptrdiff_t(i - RiseFrames),
                                           levels.begin() + std::ptrdiff_t(i));
    std::size_t at = i;
    while (at > i - RiseFrames && levels[at - 1] - lowest > rise / 2)
      --at;
    starts.push_back(double(at));
    last = i;
    any = true;
  }
  return starts;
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

HeldNote heldNote(const test::Stereo& heard) {
  HeldNote note;
  note.start = onset(heard);
  if (!note.start)
    return note;
  note.pitch =
      medianPitch(slice(heard.left, *note.start + frames(0.1), frames(0.8)), SinkRecorder::Rate);
  note.levelHeld = rms(slice(heard.left, *note.start + frames(1.0), frames(0.1)));
  return note;
}

} // namespace sonvirel::desktop
