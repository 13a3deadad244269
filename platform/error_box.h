#pragma once

#include <QString>

namespace sonvirel {

// Where the report of a failure goes. Tests pass in their own.
class ErrorReporter {
public:
  virtual ~ErrorReporter() = default;
  virtual void report(const QString& message) = 0;
};

// The application's report: a message box with the failure's message, captioned with
// the application title.
class ErrorBox final : public ErrorReporter {
public:
  void report(const QString& message) override;
};

// Runs one event handler. A failure inside it ends the handler and is reported;
// nothing may travel on through Qt's event dispatch as an exception.
template <typename Handler> void guarded(ErrorReporter& reporter, Handler&& handler);

void reportCurrentException(ErrorReporter& reporter); // only from inside a catch block

template <typename Handler> void guarded(ErrorReporter& reporter, Handler&& handler) {
  try {
    handler();
  } catch (...) {
    reportCurrentException(reporter);
  }
}

} // namespace sonvirel
