#include "platform/guarded_application.h"

#include "platform/error_box.h"

namespace sonvirel {

bool GuardedApplication::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (...) {
    reportCurrentException();
    return false;
  }
}

} // namespace sonvirel
