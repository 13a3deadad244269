#include "window/assistance.h"

#include "window/accessible_names.h"
#include "window/help_window.h"

#include <QAccessible>
#include <QWidget>

namespace sonvirel {

void addAssistance(const AssistedWindow& parts) {
  QWidget& window = parts.window;
  // Where a screen reader made a plain interface for the window before the roles were
  // there, Qt keeps it: make it anew.
  if (QAccessibleInterface* made = QAccessible::queryAccessibleInterface(&window);
      made && made->role() != QAccessible::Window)
    QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
  applyAccessibleNames(window);

  // The menu already claims F1 from every control of the window for this item.
  parts.helpItem.onClick = [&window] { HelpWindow::showFor(window); };

  // After the last control, so that no Tab between the controls changes.
  QWidget::setTabOrder(&parts.lastControl, &parts.keyboard);
}

} // namespace sonvirel
