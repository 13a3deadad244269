#pragma once

#include "notation/key_signature.h"
#include "notation/note_number.h"
#include "notation/tune.h"

#include <string>

namespace sonvirel {

// A pitch as written: a letter (0 C, 1 D, ... 6 B), its alteration (-1 flat, 0, +1
// sharp) and the octave as in C4 = middle C (the octave of the letter, so B-sharp 3 is
// the key of C4).
struct SpelledPitch {
  int letter = 0;
  int alter = 0;
  int octave = 4;
  friend bool operator==(const SpelledPitch&, const SpelledPitch&) = default;
  // Steps from C0 on the staff: what decides the line or space.
  int staffStep() const { return octave * 7 + letter; }
};

// The alteration the key signature gives a letter.
int keyAlter(KeySignature key, int letter);

// How a note is written in a key: the notes of the scale as the signature has them
// (E-flat in E-flat major, never D-sharp); in minor also the raised sixth and seventh
// (F-sharp and G-sharp in A minor); any other note as a sharp in a key of sharps, a flat
// in a key of flats, and in C major as C-sharp, E-flat, F-sharp, G-sharp, B-flat (in A
// minor D-sharp for E-flat).
SpelledPitch spell(NoteNumber note, KeySignature key);

// The key a melody without a signature is in: the major or minor key whose profile
// (Krumhansl and Kessler) best matches how long each pitch class sounds; a signature of
// at most six sharps or five flats. C major for a melody of no notes.
KeySignature findKey(const Tune& tune);

// The key the score is written in: the file's, else the one found.
KeySignature keyOf(const Tune& tune);

// German note names as a teacher says them: "C4", "Cis4", "Es5", "B3" (B-flat), "H3".
std::string germanName(SpelledPitch pitch);

} // namespace sonvirel
