#pragma once

#include "notation/note_number.h"
#include "player/practice_choice.h"

#include <optional>

namespace sonvirel {

struct PracticeResult;
struct Tune;

// What the screen shows of the player: while it plays, the play button reads "Stop"
// and the tone button is disabled. In play-along, the keys the pupil is to play next
// show in a colour of their own, and the result at the end stands in the readout line.
class PlayerDisplay {
public:
  virtual ~PlayerDisplay() = default;
  virtual void showPlaying(bool playing) = 0;
  virtual void showNextKey(NoteNumber note, bool next) = 0;
  virtual void showPracticeResult(const PracticeResult& result) = 0;
  // The piece on the staff, while an opened MIDI file plays or play-along runs: the tune
  // in notes in time (read during the call) with the loop's bars, then where it stands as it goes
  // on, in the tune's milliseconds, and a key the pupil struck that was not the next note. It ends
  // with showPlaying(false).
  virtual void showTune(const Tune& tune, std::optional<PracticeChoice::BarRange> loop) = 0;
  virtual void showTuneAt(double tuneMs) = 0;
  virtual void showWrongKey(NoteNumber note) = 0;
};

} // namespace sonvirel
