#pragma once

#include "notation/note_number.h"

namespace sonvirel {

struct PracticeResult;

// What the screen shows of the player: while it plays, the play button reads "Stop"
// and the tone button is disabled. In play-along, the keys the pupil is to play next
// show in a colour of their own, and the result at the end stands in the readout line.
class PlayerDisplay {
public:
  virtual ~PlayerDisplay() = default;
  virtual void showPlaying(bool playing) = 0;
  virtual void showNextKey(NoteNumber note, bool next) = 0;
  virtual void showPracticeResult(const PracticeResult& result) = 0;
};

} // namespace sonvirel
