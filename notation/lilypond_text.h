#pragma once

#include "notation/score.h"

#include <string>

namespace sonvirel {

// The score as a LilyPond file (for LilyPond 2.24): a piano staff of the two hands, the
// key, the meters and the tempo of every bar that changes it, beams and stems as the
// score has them, and a MIDI block, so that the file typesets to a sheet and plays as
// the melody did.
std::string lilyPondText(const Score& score, const std::string& title);

} // namespace sonvirel
