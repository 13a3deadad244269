#include "window/toolkit/readout_label.h"

#include <QAccessible>
#include <QEvent>
#include <QPainter>
#include <QtMath>

namespace sonvirel {

ReadoutLabel::ReadoutLabel(QWidget* parent, const QString& name, QRect geometry) : QLabel(parent) {
  setObjectName(name);
  setAlignment(Qt::AlignLeft | Qt::AlignTop);
  // A fixed size: a new text then asks no parent to lay itself out.
  setGeometry(geometry);
  setFixedSize(geometry.size());
}

void ReadoutLabel::prepare(const QStringList& texts) {
  for (const QString& text : texts)
    shaped(text);
}

void ReadoutLabel::showText(const QString& text) {
  const int width = qCeil(shaped(text).size().width());
  if (width > this->width())
    setFixedSize(width, height());
  if (text == this->text())
    return;
  setText(text);
  // QLabel tells assistive tools of a new text only when it has no name of its own.
  if (!accessibleName().isEmpty()) {
    QAccessibleEvent event(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&event);
  }
}

const QStaticText& ReadoutLabel::shaped(const QString& text) {
  auto it = shapes_.find(text);
  if (it == shapes_.end()) {
    QStaticText shape(text);
    shape.setTextFormat(Qt::PlainText);
    shape.setPerformanceHint(QStaticText::AggressiveCaching);
    shape.prepare(QTransform(), font());
    it = shapes_.insert(text, shape);
  }
  return *it;
}

void ReadoutLabel::changeEvent(QEvent* event) {
  // Shapes belong to a font: shape again what was prepared.
  if (event->type() == QEvent::FontChange) {
    const QStringList texts = shapes_.keys();
    shapes_.clear();
    prepare(texts);
  }
  QLabel::changeEvent(event);
}

void ReadoutLabel::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setPen(palette().color(foregroundRole()));
  p.setFont(font());
  p.drawStaticText(contentsRect().topLeft(), shaped(text()));
}

} // namespace sonvirel
