#include "window/probe/main_window_probe.h"

namespace sonvirel {

void MainWindowProbe::missing(const char* className, const char* objectName) {
  qFatal("The window has no %s named %s", className, objectName);
}

} // namespace sonvirel
