#pragma once

#include "notation/note_number.h"
#include "notation/tune.h"

#include <vector>

namespace sonvirel {

// Play-along splits a tune between the pupil and the program.
//
// A tune of several voices (a MIDI file's tracks or channels): the voice whose notes
// lie highest on average is the melody, and all of its notes are the pupil's, chords
// included; every other voice is the program's.
//
// A tune of one voice (a melody script, a one-track file) has only pitches and times:
// there the hands are told apart by a split point at middle C. Every note at or above
// it is the pupil's (the right hand, with its chords), every note below it the
// program's (the left hand). A tune that never reaches middle C is the pupil's alone.
inline constexpr NoteNumber SplitNote = 60;

// One flag per note of the tune, in its order: true for the pupil's.
std::vector<bool> pupilNotes(const Tune& tune);

} // namespace sonvirel
