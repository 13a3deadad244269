#pragma once

#include <QListWidget>

namespace sonvirel {

// A single-selection list; setting ItemIndex in code raises nothing. -1: no selection.
class ListBox : public QListWidget {
  Q_OBJECT
public:
  ListBox(QWidget* parent, const QStringList& items, int itemHeight);

  int itemIndex() const { return currentRow(); }
  void setItemIndex(int index);
};

} // namespace sonvirel
