#include "window/toolkit/error_box.h"

#include "window/toolkit/application.h"

#include <QApplication>
#include <QMessageBox>
#include <exception>

namespace sonvirel {
namespace {

std::function<void(const QString&)>& reporter() {
  static std::function<void(const QString&)> r;
  return r;
}

} // namespace

void setErrorBoxReporter(std::function<void(const QString&)> r) { reporter() = std::move(r); }

void ShowErrorBox(const QString& message) {
  if (reporter()) {
    reporter()(message);
    return;
  }
  QMessageBox box(QMessageBox::Critical, Application::title(), message, QMessageBox::Ok,
                  QApplication::activeWindow());
  box.exec();
}

void ReportCurrentException() {
  QString message;
  try {
    throw;
  } catch (const std::exception& e) {
    message = QString::fromUtf8(e.what());
  } catch (...) {
    message = QStringLiteral("Unknown failure");
  }
  // The report itself must not throw through the dispatcher either.
  try {
    ShowErrorBox(message);
  } catch (...) {
  }
}

} // namespace sonvirel
