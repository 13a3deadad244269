#include "window/assistance.h"

#include "window/help_window.h"
#include "window/toolkit/popup_menu.h"

#include <QWidget>

namespace sonvirel {

void addAssistance(QWidget& window) {
  // The menu already claims F1 from every control of the window for this item.
  if (auto* menu = window.findChild<PopupMenu*>("PM1"))
    if (PopupMenu::Item* help = menu->item("Hilfe1"))
      help->onClick = [&window] { HelpWindow::showFor(window); };
}

} // namespace sonvirel
