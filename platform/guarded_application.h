#pragma once

#include "platform/error_box.h"

#include <QApplication>

namespace sonvirel {

// The last line of defence: a failure that escaped a handler's own guard is reported
// here instead of travelling through Qt's event dispatch.
class GuardedApplication : public QApplication {
public:
  GuardedApplication(int& argc, char** argv, ErrorReporter& reporter)
      : QApplication(argc, argv), reporter_(&reporter) {}
  // Reports in the application's error box.
  GuardedApplication(int& argc, char** argv) : QApplication(argc, argv), reporter_(&errorBox_) {}
  bool notify(QObject* receiver, QEvent* event) override;

private:
  ErrorBox errorBox_;
  ErrorReporter* reporter_;
};

} // namespace sonvirel
