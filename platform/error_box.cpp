#include "platform/error_box.h"

#include "platform/application.h"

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

void showErrorBox(const QString& message) {
  if (reporter()) {
    reporter()(message);
    return;
  }
  QMessageBox box(QMessageBox::Critical, application::title(), message, QMessageBox::Ok,
                  QApplication::activeWindow());
  box.exec();
}

void reportCurrentException() {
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
    showErrorBox(message);
  } catch (...) {
  }
}

} // namespace sonvirel
