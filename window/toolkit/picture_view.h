#pragma once

#include <QImage>
#include <QWidget>
#include <functional>
#include <vector>

namespace sonvirel {

// Reads one of our PNG pictures. Named as PNG and never guessed: Qt otherwise loads every
// image format plugin (and libjpeg with them) to ask each, 2-3 ms before the window shows.
QImage readPng(const QString& path);

// A picture shown at its own size from its top-left corner, so that mouse coordinates
// are picture coordinates. The picture is drawn into in place.
class PictureView : public QWidget {
  Q_OBJECT
public:
  PictureView(QWidget* parent, const QString& name, QRect geometry, QImage picture);

  // The same picture drawn at a whole multiple of the resolution (2, 3), for screens
  // scaled beyond 1; draw() keeps every drawing alike.
  void addFinePicture(QImage fine, int ratio);
  // Adds the drawing of `stem`.png (`stem`@2x.png, `stem`@3x.png) that the finest screen
  // at start is shown, if it needs one; a finer screen that comes later is shown that one
  // enlarged.
  void addFinePictures(const QString& stem);

  QImage& picture() { return picture_; }
  const QImage& picture() const { return picture_; }
  // Makes every colour drawn later stored exactly.
  void setTrueColour();
  // Draws graphic's picture with its top-left corner at (x, y), leaving out its transparent
  // colour (the colour of its bottom-left pixel), and repaints at the next paint. Each fine
  // picture gets graphic's drawing at its ratio, or without one the picture enlarged.
  void draw(int x, int y, const PictureView& graphic);

  std::function<void(Qt::MouseButton button, int x, int y)> onMouseDown;
  std::function<void(int x, int y)> onMouseMove;

protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;

private:
  // The picture a screen at the widget's device pixel ratio is shown.
  const QImage& shownPicture() const;

  struct FinePicture {
    int ratio;
    QImage image; // with the ratio as its device pixel ratio
  };

  QImage picture_;
  std::vector<FinePicture> fine_; // by ratio, ascending
};

} // namespace sonvirel
