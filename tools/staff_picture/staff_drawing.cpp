#include "staff_drawing.h"

#include "colour_reduction.h"
#include "notation/black_keys.h"
#include "notation/staff_geometry.h"
#include "outline_fit.h"

#include <QPainter>

#include <algorithm>
#include <array>

namespace sonvirel {
namespace {

const QRgb white = qRgb(255, 255, 255);
const QRgb black = qRgb(0, 0, 0);
const QRgb staffGrey = qRgb(181, 181, 181);
const QRgb ledgerGrey = qRgb(198, 198, 198);

constexpr std::array upperLines = {51, 64, 77, 90, 103};
constexpr std::array lowerLines = {184, 197, 210, 223, 236};
constexpr int linesFrom = 34;
constexpr int linesTo = 919;

struct Ledger {
  int row, from, to;
};
constexpr std::array<Ledger, 6> ledgers = {{{116, 80, 145},
                                            {38, 730, 825},
                                            {25, 826, 919},
                                            {171, 826, 919},
                                            {249, 140, 235},
                                            {262, 80, 205}}};

constexpr std::array<const char*, 12> germanNames = {"C",   "Cis", "D",   "Dis", "E", "F",
                                                     "Fis", "G",   "Gis", "A",   "B", "H"};

// Boxes in continuous picture coordinates: columns 43..76 start at 43.0 and are 34 wide.
const QRectF braceBox(11, 32, 18, 216);
const QRectF trebleBox(43, 24, 34, 102);
const QRectF bassBox(42, 183, 29, 41);
const QRectF upperDot(72, 187, 6, 6);
const QRectF lowerDot(72, 201, 6, 6);
constexpr qreal gLine = 90.5;  // middle of pixel row 90: the treble clef's curl
constexpr qreal fLine = 197.5; // the bass clef's head
constexpr qreal namesTop = 137;
constexpr qreal namesBaseline = 146;

// A row of picture pixels, each scale x scale pixels of the image.
void horizontalLine(QImage& image, int row, int from, int to, QRgb colour, int scale) {
  for (int y = row * scale; y < (row + 1) * scale; ++y)
    for (int x = from * scale; x < (to + 1) * scale; ++x)
      image.setPixel(x, y, colour);
}

// Middles of the five lines of the font's own staff symbol, top to bottom.
std::array<qreal, 5> fontStaffLines(const QRawFont& music) {
  const QList<QPolygonF> parts = characterOutline(music, U'\U0001D11A').toSubpathPolygons();
  std::array<qreal, 5> middles{};
  for (int i = 0; i < 5 && i < parts.size(); ++i)
    middles[static_cast<std::size_t>(i)] = parts[i].boundingRect().center().y();
  std::sort(middles.begin(), middles.end());
  return middles;
}

QPainterPath sharpSign(qreal left, qreal top) {
  QPainterPath sign;
  sign.setFillRule(Qt::WindingFill);
  sign.addRect(QRectF(left + 2, top + 1, 1, 8));
  sign.addRect(QRectF(left + 6, top, 1, 8));
  for (qreal drop : {0.0, 3.6}) {
    QPolygonF bar;
    bar << QPointF(left, top + 2.9 + drop) << QPointF(left + 9, top + 1.6 + drop)
        << QPointF(left + 9, top + 3.3 + drop) << QPointF(left, top + 4.6 + drop);
    sign.addPolygon(bar);
    sign.closeSubpath();
  }
  return sign;
}

QPainterPath textOutline(const QRawFont& font, const QString& text) {
  const QList<quint32> glyphs = font.glyphIndexesForString(text);
  const QList<QPointF> advances = font.advancesForGlyphIndexes(glyphs);
  QPainterPath path;
  QPointF pen;
  for (qsizetype i = 0; i < glyphs.size(); ++i) {
    path.addPath(font.pathForGlyph(glyphs[i]).translated(pen));
    pen += advances[i];
  }
  return path;
}

// The name of each column: capital tops on namesTop, baseline on namesBaseline, the ink centred
// under the column's heads. Overshoots of round letters are clipped to the band.
void drawNames(QPainter& painter, const QRawFont& font, const StaffTable& positions) {
  const qreal capHeight = characterOutline(font, U'H').boundingRect().height();
  const qreal scale = (namesBaseline - namesTop) / capHeight;
  painter.save();
  painter.setClipRect(QRectF(0, namesTop, 940, namesBaseline - namesTop));
  for (int k = 0; k < StaffNoteCount; ++k) {
    const QPainterPath name = textOutline(font, germanNames[k % 12]);
    const qreal middle = name.boundingRect().center().x();
    QTransform place;
    place.translate(positions[k].x + 10 - middle * scale, namesBaseline);
    place.scale(scale, scale);
    painter.fillPath(place.map(name), Qt::black);
  }
  painter.restore();
}

void drawSymbols(QImage& image, const StaffFonts& fonts, const StaffTable& bass,
                 const StaffTable& treble, int scale) {
  const std::array<qreal, 5> lines = fontStaffLines(fonts.music);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  // The outlines are drawn afresh at the finer resolution, not enlarged.
  painter.scale(scale, scale);
  painter.setPen(Qt::NoPen);

  painter.fillPath(fitOutline(characterOutline(fonts.music, U'\U0001D114'), braceBox), Qt::black);
  painter.fillPath(fitOutline(characterOutline(fonts.music, U'\U0001D11E'), trebleBox,
                              HeightAnchor{lines[3], gLine}),
                   Qt::black);
  // The font puts the F clef's round head a fifth of a space above its F line; ours sits on it.
  const qreal fClefHead = lines[1] - 0.2 * (lines[1] - lines[0]);
  painter.fillPath(fitOutline(largestSubpath(characterOutline(fonts.music, U'\U0001D122')), bassBox,
                              HeightAnchor{fClefHead, fLine}),
                   Qt::black);
  painter.setBrush(Qt::black);
  painter.drawEllipse(upperDot);
  painter.drawEllipse(lowerDot);

  for (const StaffTable* table : {&bass, &treble}) {
    const int lowest = table == &bass ? BassLowest : TrebleLowest;
    for (int i = 0; i < StaffNoteCount; ++i)
      if (isBlackKey(lowest + i))
        painter.fillPath(sharpSign((*table)[i].x - 8, (*table)[i].y + 5), Qt::black);
  }
  drawNames(painter, fonts.names, bass);
}

// The head drawn at the picture's scale: the program stamps the same one over a head while its
// note sounds.
void stampHead(QImage& image, const IndexedPicture& head, StaffPoint at, int scale) {
  for (int y = 0; y < head.height; ++y)
    for (int x = 0; x < head.width; ++x) {
      const QRgb c = head.palette[head.at(x, y)];
      if (c != white)
        image.setPixel(at.x * scale + x, at.y * scale + y, c);
    }
}

} // namespace

QImage drawStaffPicture(const StaffFonts& fonts, const IndexedPicture& blackHead, int scale) {
  const StaffPositions positions = computeStaffPositions();
  const StaffTable& bass = positions.bass;
  const StaffTable& treble = positions.treble;

  QImage image(940 * scale, 290 * scale, QImage::Format_RGB32);
  image.fill(white);
  for (int row : upperLines)
    horizontalLine(image, row, linesFrom, linesTo, staffGrey, scale);
  for (int row : lowerLines)
    horizontalLine(image, row, linesFrom, linesTo, staffGrey, scale);
  for (const Ledger& l : ledgers)
    horizontalLine(image, l.row, l.from, l.to, ledgerGrey, scale);
  for (int row = upperLines.front(); row <= lowerLines.back(); ++row)
    horizontalLine(image, row, 32, 33, black, scale);

  drawSymbols(image, fonts, bass, treble, scale);
  quantiseSmoothedGreys(image, {white, black, staffGrey, ledgerGrey});

  // Heads last and unsmoothed: a head over a line replaces the line's pixels with its own.
  for (const StaffTable* table : {&bass, &treble})
    for (const StaffPoint& p : *table)
      stampHead(image, blackHead, p, scale);
  return image;
}

} // namespace sonvirel
