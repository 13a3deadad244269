#pragma once

#include "indexed_picture.h"

namespace sonvirel {

// The black and the blue head for a screen at `scale` (2, 3) times the resolution: one
// smoothed ellipse, measured from the black pixel-art head, drawn afresh in a box of
// 20 * scale x 18 * scale. Both cover exactly the same pixels, so either hides the other.
// Edge shades are the staff's own: 0, 16, ..., 240 of grey, or the same in the blue.
IndexedPicture fineBlackHead(const IndexedPicture& blackGlyph, int scale);
IndexedPicture fineBlueHead(const IndexedPicture& blackGlyph, int scale);

} // namespace sonvirel
