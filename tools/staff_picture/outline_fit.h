#pragma once

#include <QPainterPath>
#include <QRawFont>
#include <QRectF>

#include <optional>

namespace sonvirel {

// The outline of one character of a font, in the font's units (y grows downwards).
QPainterPath characterOutline(const QRawFont& font, char32_t character);

// The one closed part of an outline with the largest bounding box, e.g. the F clef without
// its two dots.
QPainterPath largestSubpath(const QPainterPath& outline);

// A height of the outline that must land on a given pixel row, e.g. the line a clef curls
// around.
struct HeightAnchor {
  qreal source = 0;
  qreal target = 0;
};

// Maps an outline onto a pixel box so that its bounding box is exactly the box. x is scaled
// linearly; y too, or, with an anchor, along a parabola through the top, the anchor and the
// bottom, so the glyph keeps its ends in the box and its anchor on its line.
QPainterPath fitOutline(const QPainterPath& outline, const QRectF& box,
                        std::optional<HeightAnchor> anchor = std::nullopt);

} // namespace sonvirel
