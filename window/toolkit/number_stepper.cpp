#include "window/toolkit/number_stepper.h"

#include "window/toolkit/widget_guard.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QToolButton>
#include <algorithm>

namespace sonvirel {

NumberStepper::NumberStepper(QWidget* parent, QLineEdit* associate, Settings settings)
    : QWidget(parent), edit_(associate), up_(new QToolButton(this)), down_(new QToolButton(this)),
      settings_(settings), position_(settings.position) {
  for (QToolButton* b : {up_, down_}) {
    b->setAutoRepeat(true);
    b->setFocusPolicy(Qt::NoFocus);
  }
  up_->setArrowType(Qt::UpArrow);
  down_->setArrowType(Qt::DownArrow);
  up_->setAccessibleName(QStringLiteral("Höher"));
  down_->setAccessibleName(QStringLiteral("Tiefer"));
  connect(up_, &QToolButton::clicked, this, [this] { guardedIn(*this, [this] { step(+1); }); });
  connect(down_, &QToolButton::clicked, this, [this] { guardedIn(*this, [this] { step(-1); }); });
  edit_->installEventFilter(this);
  showInEdit();
}

void NumberStepper::setPosition(int value) {
  value = std::clamp(value, settings_.min, settings_.max);
  const bool changed = value != position_;
  position_ = value;
  showInEdit();
  if (changed && onChange)
    onChange();
}

void NumberStepper::step(int direction) {
  setPosition(position_ + direction * settings_.increment);
}

void NumberStepper::showInEdit() {
  edit_->setText(settings_.thousands ? QLocale().toString(position_) : QString::number(position_));
}

void NumberStepper::resizeEvent(QResizeEvent*) {
  const int half = height() / 2;
  up_->setGeometry(0, 0, width(), half);
  down_->setGeometry(0, half, width(), height() - half);
}

bool NumberStepper::eventFilter(QObject* watched, QEvent* event) {
  if (watched == edit_ && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Up || key == Qt::Key_Down) {
      guardedIn(*this, [this, key] { step(key == Qt::Key_Up ? +1 : -1); });
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

} // namespace sonvirel
