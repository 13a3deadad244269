#include "window/toolkit/up_down.h"

#include "window/toolkit/error_box.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QToolButton>
#include <algorithm>

namespace sonvirel {

TUpDown::TUpDown(QWidget* parent, QLineEdit* associate, Settings settings)
    : QWidget(parent), edit_(associate), up_(new QToolButton(this)), down_(new QToolButton(this)),
      settings_(settings), position_(settings.position) {
  for (QToolButton* b : {up_, down_}) {
    b->setAutoRepeat(true);
    b->setFocusPolicy(Qt::NoFocus);
  }
  up_->setArrowType(Qt::UpArrow);
  down_->setArrowType(Qt::DownArrow);
  connect(up_, &QToolButton::clicked, this, [this] { Guarded([this] { step(+1); }); });
  connect(down_, &QToolButton::clicked, this, [this] { Guarded([this] { step(-1); }); });
  edit_->installEventFilter(this);
  showInEdit();
}

void TUpDown::setPosition(int value) {
  position_ = std::clamp(value, settings_.min, settings_.max);
  showInEdit();
}

void TUpDown::step(int direction) { setPosition(position_ + direction * settings_.increment); }

void TUpDown::showInEdit() {
  edit_->setText(settings_.thousands ? QLocale().toString(position_) : QString::number(position_));
}

void TUpDown::resizeEvent(QResizeEvent*) {
  const int half = height() / 2;
  up_->setGeometry(0, 0, width(), half);
  down_->setGeometry(0, half, width(), height() - half);
}

bool TUpDown::eventFilter(QObject* watched, QEvent* event) {
  if (watched == edit_ && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Up || key == Qt::Key_Down) {
      Guarded([this, key] { step(key == Qt::Key_Up ? +1 : -1); });
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

} // namespace sonvirel
