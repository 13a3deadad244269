#pragma once

#include <QSlider>
#include <functional>

namespace sonvirel {

// A horizontal track bar whose change event follows two rules the program relies on:
// setting the position in code clamps it to Min..Max and raises OnChange only when the
// position really changes; a scroll by the user raises OnChange for every scroll
// notification, the one at the end of a scroll included, changed or not.
class TTrackBar : public QSlider {
  Q_OBJECT
public:
  TTrackBar(QWidget* parent, int min, int max, int position, int pageSize);

  int Position() const { return position_; }
  void setPosition(int value);

  std::function<void()> OnChange;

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
