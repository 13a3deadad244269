#pragma once

#include <QSlider>
#include <functional>

namespace sonvirel {

// A horizontal track bar whose change event follows two rules the program relies on:
// setting the position in code clamps it to Min..Max and raises onChange only when the
// position really changes; a scroll by the user raises onChange for every scroll
// notification, the one at the end of a scroll included, changed or not.
class TrackBar : public QSlider {
  Q_OBJECT
public:
  TrackBar(QWidget* parent, int min, int max, int position, int pageSize);

  int position() const { return position_; }
  void setPosition(int value);
  // The same, raising nothing: for a value that was set elsewhere and is only shown.
  void showPosition(int value);

  std::function<void()> onChange;

protected:
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;

private:
  void userScrolled();
  void raiseChange();

  int position_;
  bool scrolling_ = false; // a scroll started that has not sent its end notification yet
};

} // namespace sonvirel
