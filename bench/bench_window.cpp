#include "bench_window.h"

#include "platform/display_environment.h"
#include "window/main_window.h"

#include <QTest>
#include <cstdio>

namespace sonvirel::bench {

void prepareEnvironment() { prepareDisplayEnvironment(); }

void ErrorsOnStderr::report(const QString& message) {
  std::fprintf(stderr, "error box: %s\n", qPrintable(message));
}

bool showAndActivate(MainWindow& window) {
  window.show();
  window.activateWindow();
  const bool active = QTest::qWaitForWindowActive(&window);
  if (!active && !QTest::qWaitForWindowExposed(&window))
    std::fprintf(stderr, "the window was never exposed\n");
  return active;
}

} // namespace sonvirel::bench
