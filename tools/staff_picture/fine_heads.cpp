#include "fine_heads.h"

#include "colour_reduction.h"

#include <QImage>
#include <QPainter>

#include <cmath>

namespace sonvirel {
namespace {

struct Ellipse {
  QPointF centre;
  qreal major = 0, minor = 0; // semi-axes
  qreal degrees = 0;          // the major axis' tilt, clockwise on screen
};

// From the glyph's ink, each pixel weighted by how dark it is: its centre and the spread
// along its axes; a filled ellipse of semi-axis a spreads a^2 / 4 along it. The axes are
// then scaled together so the ellipse holds as much ink as the glyph.
Ellipse measure(const IndexedPicture& glyph) {
  qreal mass = 0, sx = 0, sy = 0, sxx = 0, syy = 0, sxy = 0;
  for (int y = 0; y < glyph.height; ++y)
    for (int x = 0; x < glyph.width; ++x) {
      const QRgb c = glyph.palette[glyph.at(x, y)];
      const qreal w = 1.0 - (qRed(c) + qGreen(c) + qBlue(c)) / (3.0 * 255.0);
      const qreal px = x + 0.5, py = y + 0.5;
      mass += w;
      sx += w * px;
      sy += w * py;
      sxx += w * px * px;
      syy += w * py * py;
      sxy += w * px * py;
    }
  const qreal cx = sx / mass, cy = sy / mass;
  const qreal vxx = sxx / mass - cx * cx, vyy = syy / mass - cy * cy, vxy = sxy / mass - cx * cy;
  const qreal mean = (vxx + vyy) / 2, half = std::hypot((vxx - vyy) / 2, vxy);
  Ellipse e;
  e.centre = QPointF(cx, cy);
  e.major = 2 * std::sqrt(mean + half);
  e.minor = 2 * std::sqrt(mean - half);
  e.degrees = std::atan2(2 * vxy, vxx - vyy) / 2 * 180 / M_PI;
  const qreal fill = std::sqrt(mass / (M_PI * e.major * e.minor));
  e.major *= fill;
  e.minor *= fill;
  return e;
}

// The head in greys on white, smoothed and reduced as the staff's symbols are.
QImage drawGreyHead(const IndexedPicture& blackGlyph, int scale) {
  const Ellipse e = measure(blackGlyph);
  QImage image(blackGlyph.width * scale, blackGlyph.height * scale, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.scale(scale, scale);
  painter.translate(e.centre);
  painter.rotate(e.degrees);
  painter.setPen(Qt::NoPen);
  painter.setBrush(Qt::black);
  painter.drawEllipse(QPointF(0, 0), e.major, e.minor);
  painter.end();
  quantiseSmoothedGreys(image, {qRgb(255, 255, 255), qRgb(0, 0, 0)});
  return image;
}

// A white corner comes first: white is the palette's first entry. Never more than 17 colours.
IndexedPicture indexed(const QImage& image) { return *indexExactly(image); }

} // namespace

IndexedPicture fineBlackHead(const IndexedPicture& blackGlyph, int scale) {
  return indexed(drawGreyHead(blackGlyph, scale));
}

IndexedPicture fineBlueHead(const IndexedPicture& blackGlyph, int scale) {
  QImage image = drawGreyHead(blackGlyph, scale);
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const int grey = qRed(image.pixel(x, y));
      image.setPixel(x, y, qRgb(grey, grey, 255));
    }
  return indexed(image);
}

} // namespace sonvirel
