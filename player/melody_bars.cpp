#include "player/melody_bars.h"

#include "notation/bar_grid.h"
#include "player/script_tune.h"
#include "script/script_line.h"

#include <algorithm>
#include <array>
#include <vector>

namespace sonvirel {
namespace {

// What the score says of a script's time: its meters bar by bar (the last one holds on),
// an upbeat's length in quarters (0: none), what the script's base length B is in
// quarters, and the tempo steps ("T+", "T-") it opens with, which move B by 80 ms.
struct ScoreTime {
  std::string_view script;
  std::vector<Meter> meters;
  double upbeatQuarters = 0;
  double quartersPerBase = 1;
  int openingSteps = 0;
};

const std::vector<ScoreTime>& scoreTimes() {
  static const std::vector<ScoreTime> times = {
      {"melo1", {{3, 4}}, 0, 1, 0},
      {"melo2",
       {{5, 4},
        {6, 4},
        {5, 4},
        {6, 4},
        {5, 4},
        {6, 4},
        {5, 4},
        {6, 4},
        {6, 4},
        {6, 4},
        {5, 4},
        {6, 4}},
       0,
       1,
       0},
      {"melo3", {{3, 8}}, 0.5, 1, 0},
      {"melo4", {{2, 4}}, 0, 2, +1},
      {"melo5", {{4, 4}}, 0, 1, -1},
  };
  return times;
}

constexpr int TempoStepMs = 80;

} // namespace

Bars builtinMelodyBars(std::string_view script, int toneLengthMs, double lengthMs) {
  for (const ScoreTime& t : scoreTimes()) {
    if (t.script != script)
      continue;
    const double baseMs = toneLengthMs + t.openingSteps * TempoStepMs;
    const double msPerQuarter = baseMs / t.quartersPerBase;
    std::vector<MeterChange> changes;
    double at = 0;
    if (t.upbeatQuarters > 0) {
      changes.push_back({0, t.meters.front()});
      at = t.upbeatQuarters;
    }
    for (const Meter& m : t.meters) {
      changes.push_back({at, m});
      at += m.beats * 4.0 / m.beatUnit;
    }
    return barGrid(std::move(changes), lengthMs / msPerQuarter,
                   [msPerQuarter](double quarters) { return quarters * msPerQuarter; });
  }
  return {};
}

Tune builtinMelodyTune(std::string_view script, const std::vector<std::string>& lines,
                       int toneLengthMs) {
  Tune tune = scriptTune(lines, toneLengthMs);
  double endMs = 0;
  for (const TuneNote& n : tune.notes)
    endMs = std::max(endMs, n.startMs + n.lengthMs);
  tune.bars = builtinMelodyBars(script, toneLengthMs, endMs);
  return tune;
}

} // namespace sonvirel
