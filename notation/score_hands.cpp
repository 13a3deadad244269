#include "notation/score_hands.h"

#include "notation/pupil_part.h"

namespace sonvirel {

// The pupil's part is the right hand, the program's the left, until the hands are told
// apart on their own.
Hands handsOf(const Tune& tune) { return pupilNotes(tune); }

} // namespace sonvirel
