#pragma once

#include "notation/note_number.h"
#include "player/practice_result.h"

#include <vector>

namespace sonvirel {

// Play-along in time ("Im Takt"): the tune keeps its tempo and each of the pupil's notes
// is judged by when its keys came, against its moment.
struct InTimeStep {
  double onsetMs = 0;
  std::vector<NoteNumber> keys; // a chord's keys count together
  int bar = 0;
};
struct Strike {
  double ms = 0;
  NoteNumber note = 60;
};

// How far from its moment a key still counts: on time within onTimeMs, early or late
// within outerMs, beyond that not for this note.
struct InTimeWindows {
  double onTimeMs = 0;
  double outerMs = 0;
};
// A window that fits the tempo: an eighth of the beat on time (40 to 120 ms), half a beat
// early or late.
InTimeWindows inTimeWindows(double beatMs);

// One judged entry per step, in order: its timing by the key furthest from the moment
// (Missed where a key never came), and the keys struck near it that are not its own.
// A key that fits no step counts as wrong at the step nearest to it.
std::vector<PracticeResult::Judged> judgeInTime(const std::vector<InTimeStep>& steps,
                                                const std::vector<Strike>& strikes,
                                                InTimeWindows windows);

// The result of one pass from its judged steps: the notes on time of all of them.
PracticeResult inTimeResult(std::vector<PracticeResult::Judged> judged, std::int64_t ms);

} // namespace sonvirel
