#pragma once

#include "indexed_picture.h"

namespace sonvirel {

// The two 20 x 18 note-head glyphs, pixel for pixel: the black head at rest and the blue head of
// a sounding note. White is their transparent colour and stays white in the picture.
IndexedPicture blackNoteGlyph();
IndexedPicture blueNoteGlyph();

} // namespace sonvirel
