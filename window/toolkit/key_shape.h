#pragma once

#include <QColor>
#include <QRegion>
#include <QWidget>
#include <functional>

class QPainter;

namespace sonvirel {

// A filled rectangle with a one-pixel black outline; a mouse press with any button
// raises onMouseDown, and so does press(), for the keyboard and assistive tools.
class KeyShape : public QWidget {
  Q_OBJECT
public:
  KeyShape(QWidget* parent, const QString& name, QRect geometry, QColor brush);

  QColor brushColour() const { return brush_; }
  void setBrushColor(QColor color);
  // What a mouse press does, for a press that comes another way.
  void press();
  // The mark of the key the keyboard's focus is on; drawn over the brush.
  bool focusMarked() const { return focusMarked_; }
  void setFocusMarked(bool marked);
  // A key to play next (play-along): amber with a dark hatch, in place of the brush.
  // Amber keeps apart from the blue of a sounding white key for every kind of colour
  // vision, and, bright, from the red of a sounding black key (which protanopes see
  // dark); the hatch tells it from white for those who see amber pale.
  static constexpr QRgb NextColour = qRgb(255, 184, 0);
  static constexpr QRgb NextHatchColour = qRgb(120, 72, 0);
  bool nextMarked() const { return nextMarked_; }
  void setNextMarked(bool marked);
  // Small text at the bottom of the key, one line each (the computer key that plays it);
  // empty: none, and the key looks as it always has.
  QString caption() const { return caption_; }
  void setCaption(const QString& caption);

  std::function<void()> onMouseDown;

protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

private:
  const QRegion& uncovered();
  QRectF snapped(QRect r) const;
  void paintFocusMark(QPainter& p);

  QColor brush_;
  QRegion uncovered_;
  bool uncoveredKnown_ = false;
  bool focusMarked_ = false;
  bool nextMarked_ = false;
  QString caption_;
};

} // namespace sonvirel
