#pragma once

#include <QListWidget>

namespace sonvirel {

// A single-selection list; setting the item index in code raises nothing. The index is
// the selected row, never merely the current one: Ctrl+click or Ctrl+Space can clear
// the highlight and leave the focus frame on a row that is not selected. -1: none.
class ListBox : public QListWidget {
  Q_OBJECT
public:
  ListBox(QWidget* parent, const QStringList& items, int itemHeight);

  int itemIndex() const;
  void setItemIndex(int index);
};

} // namespace sonvirel
