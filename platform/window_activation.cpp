#include "platform/window_activation.h"

namespace sonvirel {

bool countsAsActivation(QEvent::Type type, QStringView platformName) {
  return type == QEvent::WindowActivate ||
         (type == QEvent::Show && platformName.startsWith(u"wayland"));
}

} // namespace sonvirel
