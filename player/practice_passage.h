#pragma once

#include "notation/tune.h"
#include "player/practice_choice.h"

#include <vector>

namespace sonvirel {

// The part of a tune a practice plays along with, as a tune of its own: the loop's bars
// (without a loop, all of it) from 0, at the practice tempo, its bars moved with it. A
// note that began before the passage is left out, one that lasts past its end is cut
// there. pupil comes in with a flag per note of the tune and leaves with one per note of
// the passage; with silentRest the program's notes are left out.
Tune passageTune(const Tune& tune, const PracticeChoice& choice, std::vector<bool>& pupil);

} // namespace sonvirel
