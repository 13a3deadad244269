#include "window/toolkit/guarded_application.h"

#include "window/toolkit/error_box.h"

namespace sonvirel {

bool GuardedApplication::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (...) {
    ReportCurrentException();
    return false;
  }
}

} // namespace sonvirel
