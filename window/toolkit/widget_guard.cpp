#include "window/toolkit/widget_guard.h"

namespace sonvirel {

ErrorReporter& errorReporterFor(QWidget& widget) {
  for (QWidget* w = &widget; w; w = w->parentWidget()) {
    if (auto* window = dynamic_cast<ErrorReportingWindow*>(w))
      return window->errorReporter();
  }
  static ErrorBox plainBox;
  return plainBox;
}

} // namespace sonvirel
