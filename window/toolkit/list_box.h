#pragma once

#include <QListWidget>

namespace sonvirel {

// A single-selection list; setting ItemIndex in code raises nothing. -1: no selection.
class TListBox : public QListWidget {
  Q_OBJECT
public:
  TListBox(QWidget* parent, const QStringList& items, int itemHeight);

  int ItemIndex() const { return currentRow(); }
  void setItemIndex(int index);
};

} // namespace sonvirel
