#pragma once

#include <QListWidget>
#include <functional>

namespace sonvirel {

// A single-selection list; onChange is raised when the user changes the selection,
// and setting the item index in code raises nothing. The index is
// the selected row, never merely the current one: Ctrl+click or Ctrl+Space can clear
// the highlight and leave the focus frame on a row that is not selected. -1: none.
class ListBox : public QListWidget {
  Q_OBJECT
public:
  ListBox(QWidget* parent, const QStringList& items, int itemHeight);

  int itemIndex() const;
  void setItemIndex(int index);

  std::function<void()> onChange;
};

} // namespace sonvirel
