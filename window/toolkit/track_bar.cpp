#include "window/toolkit/track_bar.h"

#include "window/toolkit/widget_guard.h"

#include <QKeyEvent>
#include <algorithm>

namespace sonvirel {

TrackBar::TrackBar(QWidget* parent, int min, int max, int position, int pageSize)
    : QSlider(Qt::Horizontal, parent), position_(position) {
  setRange(min, max);
  setPageStep(pageSize);
  setSingleStep(1);
  setTickPosition(QSlider::NoTicks);
  setValue(position);
  // triggerAction has moved the slider position when this fires; the value follows.
  connect(this, &QAbstractSlider::actionTriggered, this, [this] { userScrolled(); });
}

void TrackBar::setPosition(int value) {
  value = std::clamp(value, minimum(), maximum());
  if (value == position_)
    return;
  position_ = value;
  setValue(value);
  raiseChange();
}

void TrackBar::showPosition(int value) {
  position_ = std::clamp(value, minimum(), maximum());
  setValue(position_);
}

void TrackBar::userScrolled() {
  position_ = sliderPosition();
  scrolling_ = true;
  raiseChange();
}

void TrackBar::mouseReleaseEvent(QMouseEvent* event) {
  QSlider::mouseReleaseEvent(event);
  if (scrolling_) {
    scrolling_ = false;
    position_ = value();
    raiseChange(); // the end of the scroll, also when nothing moved since
  }
}

void TrackBar::keyReleaseEvent(QKeyEvent* event) {
  QSlider::keyReleaseEvent(event);
  if (scrolling_ && !event->isAutoRepeat()) {
    scrolling_ = false;
    raiseChange();
  }
}

void TrackBar::raiseChange() {
  if (onChange)
    guardedIn(*this, onChange);
}

} // namespace sonvirel
