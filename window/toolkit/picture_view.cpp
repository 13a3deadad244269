#include "window/toolkit/picture_view.h"

#include "window/toolkit/picture_ratio.h"
#include "window/toolkit/widget_guard.h"

#include <QGuiApplication>
#include <QImageReader>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

#include <algorithm>

namespace sonvirel {

PictureView::PictureView(QWidget* parent, const QString& name, QRect geometry, QImage picture)
    : QWidget(parent), picture_(std::move(picture)) {
  setObjectName(name);
  setGeometry(geometry);
}

namespace {

// Row by row: a call to pixel() and setPixel() for each pixel took a sixth of a key
// press. The colours are those pixel() reads and setPixel() stores on RGB32.
void stamp(QImage& picture, int x, int y, const QImage& graphic) {
  const QImage source =
      graphic.format() == QImage::Format_RGB32 || graphic.format() == QImage::Format_ARGB32
          ? graphic
          : graphic.convertToFormat(QImage::Format_ARGB32);
  const QRgb readAlpha = source.format() == QImage::Format_RGB32 ? 0xff000000u : 0u;
  const auto row = [&](int gy) { return reinterpret_cast<const QRgb*>(source.constScanLine(gy)); };
  const QRgb transparent = readAlpha | row(source.height() - 1)[0];
  const QRect area = QRect(x, y, source.width(), source.height()).intersected(picture.rect());
  for (int py = area.top(); py <= area.bottom(); ++py) {
    const QRgb* from = row(py - y);
    auto* to = reinterpret_cast<QRgb*>(picture.scanLine(py));
    for (int px = area.left(); px <= area.right(); ++px) {
      const QRgb c = readAlpha | from[px - x];
      if (c != transparent)
        to[px] = 0xff000000u | c;
    }
  }
}

} // namespace

QImage readPng(const QString& path) {
  QImageReader reader(path, "png");
  reader.setAutoDetectImageFormat(false);
  return reader.read();
}

void PictureView::addFinePicture(QImage fine, int ratio) {
  fine.setDevicePixelRatio(ratio);
  const auto after = std::find_if(fine_.begin(), fine_.end(),
                                  [ratio](const FinePicture& f) { return f.ratio > ratio; });
  fine_.insert(after, {ratio, std::move(fine)});
}

void PictureView::addFinePictures(const QString& stem) {
  // Only the drawing the finest screen is shown: each is held in true colour, and the
  // staff at 3x alone takes ten megabytes.
  double finest = 1;
  for (const QScreen* screen : QGuiApplication::screens())
    finest = std::max(finest, screen->devicePixelRatio());
  constexpr int Drawn[] = {1, 2, 3};
  const int ratio = pictureRatioFor(finest, Drawn);
  if (ratio == 1)
    return;
  if (QImage fine = readPng(stem + QStringLiteral("@%1x.png").arg(ratio)); !fine.isNull())
    addFinePicture(std::move(fine), ratio);
}

void PictureView::setTrueColour() {
  if (picture_.format() != QImage::Format_RGB32)
    picture_ = picture_.convertToFormat(QImage::Format_RGB32);
  for (FinePicture& fine : fine_)
    if (fine.image.format() != QImage::Format_RGB32)
      fine.image = fine.image.convertToFormat(QImage::Format_RGB32);
}

void PictureView::draw(int x, int y, const PictureView& graphic) {
  const QImage& glyph = graphic.picture_;
  if (glyph.isNull())
    return;
  setTrueColour(); // drawn colours must be stored exactly, whatever the picture held
  stamp(picture_, x, y, glyph);
  for (FinePicture& fine : fine_) {
    const int r = fine.ratio;
    const auto drawn = std::find_if(graphic.fine_.begin(), graphic.fine_.end(),
                                    [r](const FinePicture& f) { return f.ratio == r; });
    stamp(fine.image, r * x, r * y,
          drawn != graphic.fine_.end()
              ? drawn->image
              : glyph.scaled(r * glyph.width(), r * glyph.height(), Qt::IgnoreAspectRatio,
                             Qt::FastTransformation));
  }
  update(x, y, glyph.width(), glyph.height());
}

const QImage& PictureView::shownPicture() const {
  std::vector<int> ratios{1};
  for (const FinePicture& fine : fine_)
    ratios.push_back(fine.ratio);
  const int ratio = pictureRatioFor(devicePixelRatioF(), ratios);
  for (const FinePicture& fine : fine_)
    if (fine.ratio == ratio)
      return fine.image;
  return picture_;
}

void PictureView::paintEvent(QPaintEvent* event) {
  QPainter p(this);
  if (devicePixelRatioF() == 1.0) {
    p.drawImage(event->rect().topLeft(), picture_, event->rect());
    return;
  }
  // Scaled, a part drawn alone is sampled from its own corner and can land a device pixel
  // off the rest; the whole picture, clipped to the part, lands where it always does.
  // Unsmoothed, so a one-pixel line stays whole device pixels of its own colour.
  p.drawImage(QPoint(0, 0), shownPicture());
}

void PictureView::mousePressEvent(QMouseEvent* event) {
  event->accept();
  const QPoint at = event->position().toPoint();
  if (onMouseDown)
    guardedIn(*this, [&] { onMouseDown(event->button(), at.x(), at.y()); });
}

void PictureView::mouseMoveEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  if (onMouseMove)
    guardedIn(*this, [&] { onMouseMove(at.x(), at.y()); });
}

} // namespace sonvirel
