#include "window/toolkit/picture_view.h"

#include "window/toolkit/widget_guard.h"

#include <QMouseEvent>
#include <QPainter>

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

void PictureView::setFinePicture(QImage fine) {
  fine_ = std::move(fine);
  fine_.setDevicePixelRatio(2);
}

void PictureView::setTrueColour() {
  if (picture_.format() != QImage::Format_RGB32)
    picture_ = picture_.convertToFormat(QImage::Format_RGB32);
  if (!fine_.isNull() && fine_.format() != QImage::Format_RGB32)
    fine_ = fine_.convertToFormat(QImage::Format_RGB32);
}

void PictureView::draw(int x, int y, const QImage& graphic) {
  if (graphic.isNull())
    return;
  setTrueColour(); // drawn colours must be stored exactly, whatever the picture held
  stamp(picture_, x, y, graphic);
  // The fine picture's heads are the glyph's pixels doubled, as its generator drew them.
  if (!fine_.isNull())
    stamp(fine_, 2 * x, 2 * y,
          graphic.scaled(2 * graphic.width(), 2 * graphic.height(), Qt::IgnoreAspectRatio,
                         Qt::FastTransformation));
  update(x, y, graphic.width(), graphic.height());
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
  p.drawImage(QPoint(0, 0), fine_.isNull() ? picture_ : fine_);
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
