#include "window/toolkit/key_shape.h"

#include "window/toolkit/widget_guard.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace sonvirel {
namespace {

// The height of the focus mark at the bottom of a key: on a white key it stays below
// the black keys, which cover its top 73 of 120 rows.
constexpr int FocusMarkHeight = 44;

} // namespace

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

void KeyShape::setFocusMarked(bool marked) {
  if (marked == focusMarked_)
    return;
  focusMarked_ = marked;
  update(uncovered());
}

void KeyShape::setNextMarked(bool marked) {
  if (marked == nextMarked_)
    return;
  nextMarked_ = marked;
  update(uncovered());
}

void KeyShape::setCaption(const QString& caption) {
  if (caption == caption_)
    return;
  caption_ = caption;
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

// At a fractional scale a key's edge falls between device pixels, and two neighbours
// would round it apart: a gap or an overlap. Each edge goes to the device pixel its place
// in the window rounds to, the same for every key that paints it. At scale 1 the rect is
// the rect.
QRectF KeyShape::snapped(QRect r) const {
  const qreal scale = devicePixelRatioF();
  const QPoint origin = mapTo(window(), QPoint(0, 0));
  const auto edge = [scale](int at, int offset) {
    return std::round((at + offset) * scale) / scale - offset;
  };
  const QPointF topLeft(edge(r.left(), origin.x()), edge(r.top(), origin.y()));
  const QPointF bottomRight(edge(r.left() + r.width(), origin.x()),
                            edge(r.top() + r.height(), origin.y()));
  return {topLeft, bottomRight};
}

// The pixels of drawRect with a one-pixel black pen, as two fills: stroking the
// outline took most of a key's paint.
void KeyShape::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(snapped(rect()), Qt::black);
  p.fillRect(snapped(rect().adjusted(1, 1, -1, -1)), brush_);
  if (nextMarked_) {
    const QRectF inside = snapped(rect().adjusted(1, 1, -1, -1));
    p.fillRect(inside, QColor(NextColour));
    p.fillRect(inside, QBrush(QColor(NextHatchColour), Qt::BDiagPattern));
  }
  if (focusMarked_)
    paintFocusMark(p);
  if (caption_.isEmpty())
    return;
  QFont small = font();
  small.setPixelSize(10);
  p.setFont(small);
  // Black on a white key at rest and on amber; white on black, blue and red.
  p.setPen(brush_ == QColor(Qt::white) || nextMarked_ ? Qt::black : Qt::white);
  p.drawText(rect().adjusted(1, 1, -1, -5), Qt::AlignHCenter | Qt::AlignBottom, caption_);
}

void KeyShape::paintFocusMark(QPainter& p) {
  // Orange shows on white, black and the blue of a sounding key; the black line inside
  // keeps it apart from the red of a sounding black key.
  const int top = std::max(0, height() - FocusMarkHeight);
  const QRect mark = QRect(0, top, width(), height() - top).adjusted(3, 3, -3, -3);
  p.fillRect(snapped(mark), QColor(255, 128, 0));
  p.fillRect(snapped(mark.adjusted(2, 2, -2, -2)), Qt::black);
  p.fillRect(snapped(mark.adjusted(3, 3, -3, -3)), nextMarked_ ? QColor(NextColour) : brush_);
}

void KeyShape::press() {
  if (onMouseDown)
    guardedIn(*this, onMouseDown);
}

void KeyShape::mousePressEvent(QMouseEvent* event) {
  event->accept();
  press();
}

} // namespace sonvirel
