#include "window/toolkit/application.h"

#include <QCoreApplication>

namespace sonvirel::Application {
namespace {

QString appTitle;
bool terminateRequested = false;

} // namespace

void setTitle(const QString& title) {
  appTitle = title;
  // Shows in the desktop's task list; the window keeps its own caption.
  QCoreApplication::setApplicationName(title);
}

QString title() { return appTitle; }

void Terminate() {
  terminateRequested = true;
  QCoreApplication::exit(0);
}

bool terminated() { return terminateRequested; }

void resetTermination() { terminateRequested = false; }

} // namespace sonvirel::Application
