#include "outline_fit.h"

#include <QList>

#include <functional>

namespace sonvirel {
namespace {

QPainterPath mapElements(const QPainterPath& path, const std::function<QPointF(QPointF)>& map) {
  QPainterPath mapped = path;
  for (int i = 0; i < mapped.elementCount(); ++i) {
    const QPointF p = map(QPointF(mapped.elementAt(i)));
    mapped.setElementPositionAt(i, p.x(), p.y());
  }
  return mapped;
}

QPainterPath mapRect(const QPainterPath& path, const QRectF& from, const QRectF& to) {
  return mapElements(path, [&](QPointF p) {
    return QPointF(to.left() + (p.x() - from.left()) * to.width() / from.width(),
                   to.top() + (p.y() - from.top()) * to.height() / from.height());
  });
}

// Lagrange parabola through (s0, t0), (s1, t1), (s2, t2).
qreal parabola(qreal s, qreal s0, qreal t0, qreal s1, qreal t1, qreal s2, qreal t2) {
  return t0 * (s - s1) * (s - s2) / ((s0 - s1) * (s0 - s2)) +
         t1 * (s - s0) * (s - s2) / ((s1 - s0) * (s1 - s2)) +
         t2 * (s - s0) * (s - s1) / ((s2 - s0) * (s2 - s1));
}

} // namespace

QPainterPath characterOutline(const QRawFont& font, char32_t character) {
  const QList<quint32> glyphs = font.glyphIndexesForString(QString::fromUcs4(&character, 1));
  if (glyphs.isEmpty() || glyphs.front() == 0)
    return {};
  return font.pathForGlyph(glyphs.front());
}

QPainterPath largestSubpath(const QPainterPath& outline) {
  QPainterPath best;
  qreal bestArea = -1;
  int i = 0;
  while (i < outline.elementCount()) {
    QPainterPath part;
    part.moveTo(outline.elementAt(i));
    ++i;
    while (i < outline.elementCount() && !outline.elementAt(i).isMoveTo()) {
      const QPainterPath::Element e = outline.elementAt(i);
      if (e.isCurveTo()) {
        part.cubicTo(e, outline.elementAt(i + 1), outline.elementAt(i + 2));
        i += 3;
      } else {
        part.lineTo(e);
        ++i;
      }
    }
    const QRectF box = part.boundingRect();
    if (box.width() * box.height() > bestArea) {
      bestArea = box.width() * box.height();
      best = part;
    }
  }
  return best;
}

QPainterPath fitOutline(const QPainterPath& outline, const QRectF& box,
                        std::optional<HeightAnchor> anchor) {
  QPainterPath bent = outline;
  if (anchor) {
    const QRectF source = outline.boundingRect();
    bent = mapElements(outline, [&](QPointF p) {
      return QPointF(p.x(), parabola(p.y(), source.top(), box.top(), anchor->source, anchor->target,
                                     source.bottom(), box.bottom()));
    });
  }
  // The linear fit also pulls back extremes that bent control points moved a little.
  return mapRect(bent, bent.boundingRect(), box);
}

} // namespace sonvirel
