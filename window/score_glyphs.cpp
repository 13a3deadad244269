#include "window/score_glyphs.h"

#include <QFile>
#include <QFont>
#include <QTransform>

namespace sonvirel {

ScoreGlyphs::ScoreGlyphs() {
  const QString debianPath = QStringLiteral("/usr/share/fonts/truetype/freefont/FreeSerif.ttf");
  if (QFile::exists(debianPath))
    font_ = QRawFont(debianPath, 100.0);
  if (!font_.isValid())
    font_ = QRawFont::fromFont(QFont(QStringLiteral("FreeSerif")));
}

QPainterPath ScoreGlyphs::fitted(char32_t symbol, const QRectF& box) const {
  if (!font_.isValid() || !font_.supportsCharacter(symbol))
    return {};
  const QList<quint32> glyphs = font_.glyphIndexesForString(QString::fromUcs4(&symbol, 1));
  if (glyphs.isEmpty())
    return {};
  const QPainterPath outline = font_.pathForGlyph(glyphs.front());
  const QRectF bounds = outline.boundingRect();
  if (bounds.height() <= 0)
    return {};
  const qreal scale = box.height() / bounds.height();
  QTransform fit;
  fit.translate(box.left(), box.top());
  fit.scale(scale, scale);
  fit.translate(-bounds.left(), -bounds.top());
  return fit.map(outline);
}

} // namespace sonvirel
