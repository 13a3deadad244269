#include "platform/error_box.h"

#include "platform/application.h"

#include <QApplication>
#include <QMessageBox>
#include <exception>

namespace sonvirel {

void ErrorBox::report(const QString& message) {
  QMessageBox box(QMessageBox::Critical, application::title(), message, QMessageBox::Ok,
                  QApplication::activeWindow());
  box.exec();
}

void reportCurrentException(ErrorReporter& reporter) {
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
    reporter.report(message);
  } catch (...) {
  }
}

} // namespace sonvirel
