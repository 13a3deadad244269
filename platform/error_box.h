#pragma once

#include <QString>
#include <functional>

namespace sonvirel {

// The application's report of a failure: a message box with the failure's message,
// captioned with the application title. Tests put in their own reporter.
void showErrorBox(const QString& message);
void setErrorBoxReporter(std::function<void(const QString&)> reporter); // empty: the real box

// Runs one event handler. A failure inside it ends the handler and is reported in the
// error box; nothing may travel on through Qt's event dispatch as an exception.
template <typename Handler> void guarded(Handler&& handler);

void reportCurrentException(); // only from inside a catch block

template <typename Handler> void guarded(Handler&& handler) {
  try {
    handler();
  } catch (...) {
    reportCurrentException();
  }
}

} // namespace sonvirel
