#pragma once

class QWidget;

namespace sonvirel {

// What the main window offers beyond its controls, added once its layout is built: the
// help window on "Hilfe" and F1.
void addAssistance(QWidget& window);

} // namespace sonvirel
