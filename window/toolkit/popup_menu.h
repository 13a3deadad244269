#pragma once

#include <QKeySequence>
#include <QObject>
#include <QString>
#include <deque>
#include <functional>

class QAction;
class QMenu;
class QWidget;

namespace sonvirel {

// A window's popup menu. Its items' shortcuts work from any control of the window and
// for hidden items too: a matching key is consumed, and the item's handler (if it has
// one) runs. Qt fires no shortcut of a hidden action, so the menu watches keys itself.
class PopupMenu : public QObject {
  Q_OBJECT
public:
  struct Item {
    QAction* action;
    QKeySequence shortcut;
    std::function<void()> onClick; // may be empty: the item then does nothing
  };

  explicit PopupMenu(QWidget* window);

  Item& addItem(const QString& caption, QKeySequence shortcut, bool visible);
  // The item whose action has this objectName; null if none has.
  Item* item(const QString& objectName);
  void popup(const QPoint& globalPos);
  QMenu* menu() const { return menu_; }

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void click(Item& item);

  QWidget* window_;
  QMenu* menu_;
  std::deque<Item> items_; // stable references for the handlers
};

} // namespace sonvirel
