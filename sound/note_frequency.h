#pragma once

#include "notation/note_number.h"

#include <cstdint>

namespace sonvirel {

// Equal temperament with note 69 at 440 Hz, rounded to whole hertz / to the nearest note.
std::int64_t noteToHz(NoteNumber note);
NoteNumber hzToNote(std::int32_t hz);

} // namespace sonvirel
