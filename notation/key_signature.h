#pragma once

namespace sonvirel {

// A key signature as a MIDI file gives it: sharps (positive) or flats (negative),
// -7..7, and whether the key is minor.
struct KeySignature {
  int fifths = 0;
  bool minor = false;
  friend bool operator==(const KeySignature&, const KeySignature&) = default;
};

} // namespace sonvirel
