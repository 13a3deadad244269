#include "platform/application.h"

#include <QCoreApplication>

namespace sonvirel::application {
namespace {

QString appTitle;
bool quitWasRequested = false;

} // namespace

void setTitle(const QString& title) {
  appTitle = title;
  // Shows in the desktop's task list; the window keeps its own caption.
  QCoreApplication::setApplicationName(title);
}

QString title() { return appTitle; }

void requestQuit() {
  quitWasRequested = true;
  QCoreApplication::exit(0);
}

bool quitRequested() { return quitWasRequested; }

void forgetQuitRequest() { quitWasRequested = false; }

} // namespace sonvirel::application
