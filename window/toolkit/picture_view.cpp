#include "window/toolkit/picture_view.h"

#include "platform/error_box.h"

#include <QMouseEvent>
#include <QPainter>

namespace sonvirel {

PictureView::PictureView(QWidget* parent, const QString& name, QRect geometry, QImage picture)
    : QWidget(parent), picture_(std::move(picture)) {
  setObjectName(name);
  setGeometry(geometry);
}

void PictureView::setTrueColor() {
  if (picture_.format() != QImage::Format_RGB32)
    picture_ = picture_.convertToFormat(QImage::Format_RGB32);
}

void PictureView::draw(int x, int y, const QImage& graphic) {
  if (graphic.isNull())
    return;
  setTrueColor(); // drawn colours must be stored exactly, whatever the picture held
  const QRgb transparent = graphic.pixel(0, graphic.height() - 1);
  for (int gy = 0; gy < graphic.height(); ++gy) {
    for (int gx = 0; gx < graphic.width(); ++gx) {
      const QRgb c = graphic.pixel(gx, gy);
      if (c != transparent && picture_.valid(x + gx, y + gy))
        picture_.setPixel(x + gx, y + gy, c);
    }
  }
  update(x, y, graphic.width(), graphic.height());
}

void PictureView::paintEvent(QPaintEvent* event) {
  QPainter p(this);
  p.drawImage(event->rect().topLeft(), picture_, event->rect());
}

void PictureView::mousePressEvent(QMouseEvent* event) {
  event->accept();
  const QPoint at = event->position().toPoint();
  if (onMouseDown)
    guarded([&] { onMouseDown(event->button(), at.x(), at.y()); });
}

void PictureView::mouseMoveEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  if (onMouseMove)
    guarded([&] { onMouseMove(at.x(), at.y()); });
}

} // namespace sonvirel
