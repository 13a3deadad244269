#pragma once

#include <QColor>
#include <QWidget>
#include <functional>

namespace sonvirel {

// A filled rectangle with a one-pixel black outline; a mouse press with any button
// raises OnMouseDown with the shape as sender.
class TShape : public QWidget {
  Q_OBJECT
public:
  TShape(QWidget* parent, const QString& name, QRect geometry, QColor brush);

  QColor brushColor() const { return brush_; }
  void setBrushColor(QColor color);

  std::function<void(TShape* sender)> OnMouseDown;

protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

private:
  QColor brush_;
};

} // namespace sonvirel
