#pragma once

#include "indexed_picture.h"

#include <QImage>
#include <QList>

#include <optional>

namespace sonvirel {

// Smoothed black ink on white and grey leaves only greys. Greys not in `exact` go to the nearest
// of 0, 16, ..., 240: never to white, so no touched pixel vanishes from a symbol's edge.
void quantiseSmoothedGreys(QImage& image, const QList<QRgb>& exact);

// The picture with one palette entry per colour it uses, in order of first appearance; none if
// it uses more than 256 colours.
std::optional<IndexedPicture> indexExactly(const QImage& image);

// At most maxColours colours (2..256) chosen by median cut over premultiplied RGBA; fully
// transparent pixels keep an entry of their own.
IndexedPicture medianCut(const QImage& image, int maxColours);

} // namespace sonvirel
