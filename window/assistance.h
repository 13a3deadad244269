#pragma once

#include "window/toolkit/popup_menu.h"

class QWidget;

namespace sonvirel {

// The parts of a window the assistance is added to.
struct AssistedWindow {
  QWidget& window;
  PopupMenu::Item& helpItem; // "Hilfe", F1
  QWidget& lastControl;      // of the Tab order
  QWidget& keyboard;         // reached by Tab after it
};

// What the main window offers beyond its controls, added once its layout is built: the
// help window on the help item, names for assistive tools, and the keyboard as the last
// stop of the Tab order. The roles are installed at the start (installAccessibleRoles).
void addAssistance(const AssistedWindow& parts);

} // namespace sonvirel
