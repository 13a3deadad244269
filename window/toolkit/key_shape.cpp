#include "window/toolkit/key_shape.h"

#include "window/toolkit/widget_guard.h"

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
  // Repainting the whole rectangle would repaint the keys that lie on top of it too.
  update(uncovered());
}

// The part of this key that no opaque sibling above it covers. The keys never move, so
// it is worked out once, at the first colour change.
const QRegion& KeyShape::uncovered() {
  if (uncoveredKnown_)
    return uncovered_;
  uncovered_ = QRegion(rect());
  const QObjectList& siblings = parentWidget()->children();
  for (qsizetype i = siblings.indexOf(this) + 1; i < siblings.size(); ++i) {
    const auto* above = qobject_cast<const QWidget*>(siblings[i]);
    if (above && !above->isWindow() && !above->isHidden() &&
        (above->testAttribute(Qt::WA_OpaquePaintEvent) || above->autoFillBackground()))
      uncovered_ -= above->geometry().translated(-pos());
  }
  uncoveredKnown_ = true;
  return uncovered_;
}

// The pixels of drawRect with a one-pixel black pen, as two fills: stroking the
// outline took most of a key's paint.
void KeyShape::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), Qt::black);
  p.fillRect(rect().adjusted(1, 1, -1, -1), brush_);
}

void KeyShape::mousePressEvent(QMouseEvent* event) {
  event->accept();
  if (onMouseDown)
    guardedIn(*this, onMouseDown);
}

} // namespace sonvirel
