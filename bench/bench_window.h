#pragma once

#include "platform/error_box.h"

namespace sonvirel {
class MainWindow;
}

namespace sonvirel::bench {

// What the program's entry does before its application object exists, for the parts a
// measurement depends on: screen pixels as window pixels.
void prepareEnvironment();
// A failure report goes to standard error instead of a modal box that nobody closes.
class ErrorsOnStderr final : public ErrorReporter {
public:
  void report(const QString& message) override;
};
// Shows the window and lets its first activation run, as at start-up. False when the
// window system never made it active (it is still shown and exposed if it could be).
bool showAndActivate(MainWindow& window);

} // namespace sonvirel::bench
