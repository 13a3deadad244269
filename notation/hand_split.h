#pragma once

#include "notation/tune.h"

#include <vector>

namespace sonvirel {

enum class PianoHand { Right, Left };

// Which hand plays each note of a piano part, in the tune's order.
//
// A file with a track per hand uses its tracks: a track named for a hand ("Right",
// "Rechte Hand", "RH", "Treble", "Links", "Bass", ...) is that hand; of two tracks
// without such names the one that lies higher on average is the right hand; of more,
// each track is the hand its average is nearer (the right from middle C up).
//
// A part in one track is split chord by chord: each hand keeps a place on the keyboard
// that follows what it plays, and the notes struck together go to the hands by the
// split that keeps each hand nearest its place, within a hand's reach (a tenth) and
// five fingers, with neither hand crossing the other's held notes.
std::vector<PianoHand> handsOf(const Tune& tune);

} // namespace sonvirel
