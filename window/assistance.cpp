#include "window/assistance.h"

#include "window/accessible_names.h"
#include "window/accessible_roles.h"
#include "window/help_window.h"
#include "window/toolkit/popup_menu.h"

#include <QAccessible>
#include <QWidget>

namespace sonvirel {

void addAssistance(QWidget& window) {
  installAccessibleRoles();
  // The window's caption was set before the roles were there, and with a screen reader
  // running Qt may already keep a plain interface for it: make it anew.
  if (QAccessibleInterface* made = QAccessible::queryAccessibleInterface(&window);
      made && made->role() != QAccessible::Window)
    QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
  applyAccessibleNames(window);

  // The menu already claims F1 from every control of the window for this item.
  if (auto* menu = window.findChild<PopupMenu*>("PM1"))
    if (PopupMenu::Item* help = menu->item("Hilfe1"))
      help->onClick = [&window] { HelpWindow::showFor(window); };

  // After the last control, so that no Tab between the controls changes.
  auto* last = window.findChild<QWidget*>("Button2");
  auto* keyboard = window.findChild<QWidget*>("Piano");
  if (last && keyboard)
    QWidget::setTabOrder(last, keyboard);
}

} // namespace sonvirel
