#include "window/toolkit/list_box.h"

#include "window/toolkit/widget_guard.h"

namespace sonvirel {

ListBox::ListBox(QWidget* parent, const QStringList& items, int itemHeight) : QListWidget(parent) {
  setSelectionMode(QAbstractItemView::SingleSelection);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  for (const QString& text : items) {
    auto* item = new QListWidgetItem(text, this);
    item->setSizeHint(QSize(0, itemHeight));
  }
  connect(this, &QListWidget::itemSelectionChanged, this, [this] {
    if (onChange)
      guardedIn(*this, onChange);
  });
}

int ListBox::itemIndex() const {
  const QList<QListWidgetItem*> selected = selectedItems();
  return selected.isEmpty() ? -1 : row(selected.first());
}

void ListBox::setItemIndex(int index) {
  QSignalBlocker quiet(this);
  if (index < 0 || index >= count()) {
    setCurrentRow(-1);
    clearSelection();
    return;
  }
  setCurrentRow(index);
}

} // namespace sonvirel
