#include "notation/pupil_part.h"

#include <algorithm>
#include <map>

namespace sonvirel {
namespace {

// The voice whose notes lie highest on average; the lower number of two alike.
int highestVoice(const Tune& tune) {
  std::map<int, std::pair<double, int>> sums; // voice: sum of pitches, count
  for (const TuneNote& n : tune.notes) {
    auto& [sum, count] = sums[n.voice];
    sum += n.note;
    ++count;
  }
  int best = 0;
  double bestMean = -1;
  for (const auto& [voice, sumCount] : sums) {
    const double mean = sumCount.first / sumCount.second;
    if (mean > bestMean) {
      best = voice;
      bestMean = mean;
    }
  }
  return best;
}

} // namespace

std::vector<bool> pupilNotes(const Tune& tune) {
  std::vector<bool> pupil(tune.notes.size(), false);
  if (tune.notes.empty())
    return pupil;
  const int firstVoice = tune.notes.front().voice;
  const bool severalVoices = std::any_of(tune.notes.begin(), tune.notes.end(),
                                         [&](const TuneNote& n) { return n.voice != firstVoice; });
  if (severalVoices) {
    const int melody = highestVoice(tune);
    for (std::size_t i = 0; i < tune.notes.size(); ++i)
      pupil[i] = tune.notes[i].voice == melody;
    return pupil;
  }
  const bool reachesSplit = std::any_of(tune.notes.begin(), tune.notes.end(),
                                        [](const TuneNote& n) { return n.note >= SplitNote; });
  for (std::size_t i = 0; i < tune.notes.size(); ++i)
    pupil[i] = !reachesSplit || tune.notes[i].note >= SplitNote;
  return pupil;
}

} // namespace sonvirel
