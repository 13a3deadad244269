#pragma once

#include "notation/bars.h"
#include "notation/tune.h"

#include <string>
#include <string_view>
#include <vector>

namespace sonvirel {

// The bars of a built-in melody script at that base tone length, by the meters of the
// score it was made from (tools/melodies: the LilyPond source names them), up to
// lengthMs, the end of its last note. Empty for a script it does not know.
Bars builtinMelodyBars(std::string_view script, int toneLengthMs, double lengthMs);

// A built-in melody's notes at that tone length (its script's lines), with its bars.
Tune builtinMelodyTune(std::string_view script, const std::vector<std::string>& lines,
                       int toneLengthMs);

} // namespace sonvirel
