#pragma once

#include "notation/tune.h"
#include "player/practice_choice.h"

#include <vector>

namespace sonvirel {

// Which notes of the tune are the pupil's, one flag per note in its order: the hand
// chosen (handsOf), both hands (every note) or the track of that name. The default
// choice, never changed, keeps play-along's own rule (pupilNotes).
std::vector<bool> pupilNotesFor(const Tune& tune, const PracticeChoice& choice);

} // namespace sonvirel
