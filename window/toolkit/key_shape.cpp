#include "window/toolkit/key_shape.h"

#include "platform/error_box.h"

#include <QMouseEvent>
#include <QPainter>

namespace sonvirel {

KeyShape::KeyShape(QWidget* parent, const QString& name, QRect geometry, QColor brush)
    : QWidget(parent), brush_(brush) {
  setObjectName(name);
  setGeometry(geometry);
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void KeyShape::setBrushColor(QColor color) {
  if (color == brush_)
    return;
  brush_ = color;
  update();
}

void KeyShape::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setPen(Qt::black);
  p.setBrush(brush_);
  p.drawRect(0, 0, width() - 1, height() - 1);
}

void KeyShape::mousePressEvent(QMouseEvent* event) {
  event->accept();
  if (onMouseDown)
    guarded(onMouseDown);
}

} // namespace sonvirel
