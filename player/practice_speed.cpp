/*
 * Works out the speed a melody is practised at, by scaling the tune's own beat with the tone
 * length and tempo percentage.
 */
#include "player/practice_speed.h"

#include "notation/bar_grid.h"
#include "notation/tune.h"
#include "script/script_line.h"

#include <cmath>

namespace sonvirel {
namespace {

// The length of the tune's beat at its own tempo.
double ownBeatMs(const Tune& tune) {
  for (const Bar& bar : tune.bars) {
    // Bars numbered 0 are passed over, so that an upbeat does not set the beat.
    if (bar.number == 0)
      continue;
    const std::vector<double> beats = beatStartsMs(bar);
    if (beats.size() >= 2)
      return beats[1] - beats[0];
    if (beats.size() == 1)
      return bar.endMs - bar.startMs;
  }
  return ScriptTempo{}.baseDuration;
}

} // namespace

double practiceTimeScale(int toneLengthMs, int tempoPercent) {
  // Twice the base tone length at 50 percent gives 2 * 2 = 4, and practiceSpeed then shows 25
  // percent of the tune's own tempo.
  return toneLengthMs / static_cast<double>(ScriptTempo{}.baseDuration) * 100.0 / tempoPercent;
}

PracticeSpeed practiceSpeed(const Tune& tune, int toneLengthMs, int tempoPercent) {
  const double scale = practiceTimeScale(toneLengthMs, tempoPercent);
  const double beatMs = ownBeatMs(tune) * scale;
  return {beatMs > 0 ? 60000.0 / beatMs : 0, static_cast<int>(std::lround(100.0 / scale))};
}

} // namespace sonvirel
