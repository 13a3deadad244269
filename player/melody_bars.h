#pragma once

#include "notation/bars.h"

#include <string_view>

namespace sonvirel {

// The bars of a built-in melody script at that base tone length, by the meters of the
// score it was made from (tools/melodies: the LilyPond source names them), up to
// lengthMs, the end of its last note. Empty for a script it does not know.
Bars builtinMelodyBars(std::string_view script, int toneLengthMs, double lengthMs);

} // namespace sonvirel
