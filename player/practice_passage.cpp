/*
 * Cuts the practised passage out of a tune and stretches it to the practice tempo, giving a new
 * tune that starts at 0. Notes, pedals and bars all go through the same time mapping, so they stay
 * aligned with each other. The pupil's flags are rebuilt alongside the notes and replace the
 * caller's at the end.
 */
#include "player/practice_passage.h"

#include "notation/pitch_spelling.h"
#include "player/timed_events.h"

#include <algorithm>
#include <array>
#include <optional>

namespace sonvirel {
namespace {

constexpr double OnTheBarLineMs = 0.5;

} // namespace

Tune passageTune(const Tune& tune, const PracticeChoice& choice, std::vector<bool>& pupil) {
  const double scale = 100.0 / std::clamp(choice.tempoPercent, PracticeChoice::SlowestPercent,
                                          PracticeChoice::FastestPercent);
  const Passage passage = passageOf(tune, choice);
  // With a passage from 4000 ms at 50 percent the scale is 2, so 5000 ms in the tune becomes 2000
  // ms in the cut.
  const auto at = [&](double ms) { return (ms - passage.fromMs) * scale; };
  Tune cut;
  cut.title = tune.title;
  cut.voiceNames = tune.voiceNames;
  // Spelled in the piece's key, not in one its passage alone would suggest.
  cut.key = keyOf(tune);
  cut.quarterMs = tune.quarterMs * scale;
  std::vector<bool> cutPupil;
  for (std::size_t i = 0; i < tune.notes.size(); ++i) {
    const TuneNote& n = tune.notes[i];
    // A note beyond the end of the flags counts as the program's.
    const bool pupils = i < pupil.size() && pupil[i];
    if (n.startMs < passage.fromMs - OnTheBarLineMs || n.startMs >= passage.toMs - OnTheBarLineMs ||
        (choice.silentRest && !pupils))
      continue;
    TuneNote moved = n;
    moved.startMs = at(std::max(n.startMs, passage.fromMs));
    // Both ends are mapped before subtracting, so the length is already at the practice tempo and
    // stops at the passage's end.
    moved.lengthMs = std::min(at(n.startMs + n.lengthMs), at(passage.toMs)) - moved.startMs;
    cut.notes.push_back(moved);
    cutPupil.push_back(pupils);
  }
  // The pedals as they stand at the passage's start, then as the tune moves them.
  std::array<std::optional<std::uint8_t>, 128> before{};
  for (const TuneControl& c : tune.controls) {
    if (c.atMs < passage.fromMs - OnTheBarLineMs)
      before[c.controller & 0x7F] = c.value;
    else if (c.atMs < passage.toMs - OnTheBarLineMs)
      cut.controls.push_back({at(c.atMs), c.controller, c.value, c.voice});
  }
  // Put in front, so that a pedal change of the tune at 0 still comes after the value carried in;
  // a pedal last set to 0 needs no entry.
  for (std::size_t controller = 0; controller < before.size(); ++controller)
    if (before[controller] && *before[controller] > 0)
      cut.controls.insert(cut.controls.begin(),
                          {0, static_cast<std::uint8_t>(controller), *before[controller], 0});
  for (const Bar& bar : tune.bars) {
    if (bar.startMs < passage.fromMs - OnTheBarLineMs ||
        bar.startMs >= passage.toMs - OnTheBarLineMs)
      continue;
    Bar moved = bar;
    moved.startMs = at(bar.startMs);
    moved.endMs = at(bar.endMs);
    for (double& unit : moved.unitStartsMs)
      unit = at(unit);
    cut.bars.push_back(std::move(moved));
  }
  // Replaced only now, since the loop over the notes still reads the old flags.
  pupil = std::move(cutPupil);
  return cut;
}

} // namespace sonvirel
