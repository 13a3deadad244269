#pragma once

#include "notation/score.h"
#include "notation/tune.h"

namespace sonvirel {

// Which hand plays each note of a tune: the right hand is the treble staff.
Hands handsOf(const Tune& tune);

} // namespace sonvirel
