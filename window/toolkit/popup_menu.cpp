#include "window/toolkit/popup_menu.h"

#include "window/toolkit/widget_guard.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QWidget>

namespace sonvirel {

PopupMenu::PopupMenu(QWidget* window) : QObject(window), window_(window), menu_(new QMenu(window)) {
  qApp->installEventFilter(this);
}

PopupMenu::Item& PopupMenu::addItem(const QString& caption, QKeySequence shortcut, bool visible) {
  auto* action = menu_->addAction(caption);
  // Shown in the menu; the key itself is handled by the event filter below.
  action->setShortcut(shortcut);
  action->setShortcutContext(Qt::WidgetShortcut);
  action->setVisible(visible);
  items_.push_back(Item{action, shortcut, {}});
  const std::size_t index = items_.size() - 1;
  connect(action, &QAction::triggered, this, [this, index] { click(items_[index]); });
  return items_.back();
}

PopupMenu::Item* PopupMenu::item(const QString& objectName) {
  for (Item& item : items_)
    if (item.action->objectName() == objectName)
      return &item;
  return nullptr;
}

void PopupMenu::popup(const QPoint& globalPos) { menu_->popup(globalPos); }

void PopupMenu::click(Item& item) {
  if (item.onClick)
    guardedIn(*window_, item.onClick);
}

bool PopupMenu::eventFilter(QObject* watched, QEvent* event) {
  const bool press = event->type() == QEvent::KeyPress;
  if ((!press && event->type() != QEvent::ShortcutOverride) || !watched->isWidgetType())
    return false;
  auto* widget = static_cast<QWidget*>(watched);
  if (widget->window() != window_)
    return false;
  auto* key = static_cast<QKeyEvent*>(event);
  const QKeySequence pressed(key->keyCombination());
  for (Item& item : items_) {
    if (item.shortcut.isEmpty() || item.shortcut != pressed)
      continue;
    // Claimed before any control or shortcut can take it; the press then clicks.
    event->accept();
    if (press)
      click(item);
    return true;
  }
  return false;
}

} // namespace sonvirel
