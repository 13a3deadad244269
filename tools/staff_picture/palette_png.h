#pragma once

#include "indexed_picture.h"

#include <QString>

namespace sonvirel {

// Writes a palette PNG with 4 or 8 bits per pixel. Qt's own writer always uses 8 bits, and the
// glyphs must be 4-bit files with 16-colour palettes, so the chunks are put together here.
// The palette is padded to 2^bitDepth entries with white. Returns false if the file cannot be
// written or the picture does not fit the depth.
bool writePalettePng(const QString& path, const IndexedPicture& picture, int bitDepth);

} // namespace sonvirel
