#pragma once

#include "platform/error_box.h"

#include <QWidget>

namespace sonvirel {

// A window that says where a failure in one of its widgets' handlers is reported.
class ErrorReportingWindow {
public:
  virtual ~ErrorReportingWindow() = default;
  virtual ErrorReporter& errorReporter() = 0;
};

// The reporter of the nearest window around the widget (a popup menu's is its
// parent's); a widget outside any such window reports in the plain error box.
ErrorReporter& errorReporterFor(QWidget& widget);

// Runs a widget's handler as guarded() does, reporting where errorReporterFor says.
template <typename Handler> void guardedIn(QWidget& widget, Handler&& handler) {
  guarded(errorReporterFor(widget), std::forward<Handler>(handler));
}

} // namespace sonvirel
