#pragma once

class QWidget;

namespace sonvirel {

// What the main window offers beyond its controls, added once its layout is built: the
// help window on "Hilfe" and F1, names and roles for assistive tools, and the keyboard
// as the last stop of the Tab order.
void addAssistance(QWidget& window);

} // namespace sonvirel
