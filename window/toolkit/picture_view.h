#pragma once

#include <QImage>
#include <QWidget>
#include <functional>

namespace sonvirel {

// A picture shown at its own size from its top-left corner, so that mouse coordinates
// are picture coordinates. The picture is drawn into in place.
class PictureView : public QWidget {
  Q_OBJECT
public:
  PictureView(QWidget* parent, const QString& name, QRect geometry, QImage picture);

  // The same picture at twice the resolution, for screens scaled beyond 1; draw() keeps
  // both alike.
  void setFinePicture(QImage fine);

  QImage& picture() { return picture_; }
  const QImage& picture() const { return picture_; }
  // Makes every colour drawn later stored exactly.
  void setTrueColour();
  // Draws graphic with its top-left corner at (x, y), leaving out its transparent colour
  // (the colour of its bottom-left pixel), and repaints at the next paint.
  void draw(int x, int y, const QImage& graphic);

  std::function<void(Qt::MouseButton button, int x, int y)> onMouseDown;
  std::function<void(int x, int y)> onMouseMove;

protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;

private:
  QImage picture_;
  QImage fine_;
};

} // namespace sonvirel
