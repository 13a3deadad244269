#pragma once

#include "notation/tune.h"

#include <string>
#include <vector>

namespace sonvirel {

// The notes a melody script plays, in time, at that base tone length: what playing it
// would sound, without sounding. A note held by N lines lasts to its off line (or the
// end). Throws as runScriptLine does, before anything could sound.
Tune scriptTune(const std::vector<std::string>& lines, int baseDurationMs);

// The digits tune as notes: digit d is note 61 + d, 200 ms each.
Tune piDigitsTune();

} // namespace sonvirel
