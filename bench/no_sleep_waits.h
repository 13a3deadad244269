#pragma once

#include "window/toolkit/waits.h"

#include <QCoreApplication>

namespace sonvirel::bench {

// Blocking waits take no time; the message pump is the program's own, so everything a
// note does to the window still happens.
class NoSleepWaits final : public Waits {
public:
  void sleep(int) override {}
  void processMessages() override {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
  }
};

} // namespace sonvirel::bench
