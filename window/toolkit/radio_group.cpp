#include "window/toolkit/radio_group.h"

#include "window/toolkit/widget_guard.h"

#include <QButtonGroup>
#include <QRadioButton>

namespace sonvirel {

RadioGroup::RadioGroup(QWidget* parent, const QString& caption, const QStringList& items,
                       int columns)
    : QGroupBox(caption, parent), buttons_(new QButtonGroup(this)), columns_(columns) {
  for (int i = 0; i < items.size(); ++i)
    buttons_->addButton(new QRadioButton(items[i], this), i);
  connect(buttons_, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
    if (!checked || settingInCode_)
      return;
    itemIndex_ = id;
    if (onClick)
      guardedIn(*this, onClick);
  });
}

QAbstractButton* RadioGroup::button(int index) const { return buttons_->button(index); }

void RadioGroup::resizeEvent(QResizeEvent* event) {
  QGroupBox::resizeEvent(event);
  // Below the caption the options share the room evenly, column by column.
  constexpr int top = 16, left = 8, bottom = 4;
  const int count = static_cast<int>(buttons_->buttons().size());
  const int rows = (count + columns_ - 1) / columns_;
  const int columnWidth = (width() - left) / columns_;
  const int rowHeight = (height() - top - bottom) / rows;
  for (int i = 0; i < count; ++i) {
    buttons_->button(i)->setGeometry(left + (i / rows) * columnWidth, top + (i % rows) * rowHeight,
                                     columnWidth - 2, rowHeight);
  }
}

void RadioGroup::setItemIndex(int index) {
  if (index == itemIndex_)
    return;
  settingInCode_ = true;
  if (QAbstractButton* b = buttons_->button(index)) {
    b->setChecked(true);
    itemIndex_ = index;
  } else {
    if (QAbstractButton* checked = buttons_->checkedButton()) {
      buttons_->setExclusive(false);
      checked->setChecked(false);
      buttons_->setExclusive(true);
    }
    itemIndex_ = -1;
  }
  settingInCode_ = false;
}

} // namespace sonvirel
