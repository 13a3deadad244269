#pragma once

#include "indexed_picture.h"

#include <QImage>
#include <QRawFont>

namespace sonvirel {

struct StaffFonts {
  QRawFont music; // clefs, brace and the five-line staff that places the clefs
  QRawFont names; // a sans face for the note names
};

// The 940 x 290 grand staff with every head black, in at most 256 colours (the smoothed edges
// are already reduced). The heads are exactly the non-white pixels of blackHead. At a scale
// of 2 or 3 each picture pixel is 2 x 2 or 3 x 3, for screens at that multiple of the
// resolution: the same lines, the clefs and names drawn with finer edges, and blackHead is
// the head drawn at that scale.
QImage drawStaffPicture(const StaffFonts& fonts, const IndexedPicture& blackHead, int scale = 1);

} // namespace sonvirel
