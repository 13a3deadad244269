#include "platform/guarded_application.h"

namespace sonvirel {

bool GuardedApplication::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (...) {
    reportCurrentException(*reporter_);
    return false;
  }
}

} // namespace sonvirel
