#pragma once

#include <functional>

class QWidget;

namespace sonvirel {

// Runs the action once, on the GUI thread, when the window, shown, has been painted
// for the first time, or a second after now when it has not been by then (a window
// started minimized, or a compositor that keeps it hidden).
void afterFirstPaint(QWidget& window, std::function<void()> action);

} // namespace sonvirel
