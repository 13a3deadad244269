#include "window/toolkit/shape.h"

#include "window/toolkit/error_box.h"

#include <QMouseEvent>
#include <QPainter>

namespace sonvirel {

TShape::TShape(QWidget* parent, const QString& name, QRect geometry, QColor brush)
    : QWidget(parent), brush_(brush) {
  setObjectName(name);
  setGeometry(geometry);
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void TShape::setBrushColor(QColor color) {
  if (color == brush_)
    return;
  brush_ = color;
  update();
}

void TShape::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setPen(Qt::black);
  p.setBrush(brush_);
  p.drawRect(0, 0, width() - 1, height() - 1);
}

void TShape::mousePressEvent(QMouseEvent* event) {
  event->accept();
  if (OnMouseDown)
    Guarded([this] { OnMouseDown(this); });
}

} // namespace sonvirel
