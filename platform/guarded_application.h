#pragma once

#include <QApplication>

namespace sonvirel {

// The last line of defence: a failure that escaped a handler's own guard is reported
// here instead of travelling through Qt's event dispatch.
class GuardedApplication : public QApplication {
public:
  using QApplication::QApplication;
  bool notify(QObject* receiver, QEvent* event) override;
};

} // namespace sonvirel
