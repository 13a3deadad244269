#include "support/window_fixture.h"

#include "platform/error_box.h"
#include "window/staff_view.h"
#include "window/toolkit/key_shape.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>

namespace sonvirel::test {

WindowFixture::WindowFixture(QString melodyFolder, const LessonRecord* record)
    : melodyFolder_(std::move(melodyFolder)), record_(record) {
  start();
}

void WindowFixture::start() {
  core = std::make_unique<SoundCore>(midi, waits, melodyFolder_, &input, record_);
  window = std::make_unique<MainWindow>(*core, *this, practiceFile());
}

void WindowFixture::restart() {
  window.reset();
  core.reset();
  start();
}

WindowFixture::~WindowFixture() {
  window.reset();
  core.reset();
}

void WindowFixture::report(const QString& message) {
  errors << message;
  log.add("error " + message);
}

QStringList WindowFixture::activate() {
  window->show();
  window->activateWindow();
  if (!QTest::qWaitForWindowActive(window.get()))
    qWarning("window did not become active");
  return log.take();
}

namespace {

QMouseEvent* mouseEvent(QEvent::Type type, QPoint at, Qt::MouseButton button, QWidget* w) {
  const QPointF local(at);
  return new QMouseEvent(type, local, w->mapToGlobal(local), button,
                         type == QEvent::MouseButtonRelease ? Qt::NoButton : button,
                         Qt::NoModifier);
}

void send(QWidget* w, QPoint at, Qt::MouseButton button) {
  std::unique_ptr<QMouseEvent> press(mouseEvent(QEvent::MouseButtonPress, at, button, w));
  QApplication::sendEvent(w, press.get());
  std::unique_ptr<QMouseEvent> release(mouseEvent(QEvent::MouseButtonRelease, at, button, w));
  QApplication::sendEvent(w, release.get());
}

} // namespace

void WindowFixture::pressKey(int note, Qt::MouseButton button) {
  KeyShape* key = w().key(note);
  send(key, key->rect().center(), button);
}

void WindowFixture::click(QWidget* widget) {
  QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, widget->rect().center());
}

void WindowFixture::clickStaff(int x, int y, Qt::MouseButton button) {
  send(w().staffView(), QPoint(x, y), button);
}

void WindowFixture::moveOverStaff(int x, int y) {
  QWidget* staff = w().staffView();
  const QPointF at(x, y);
  QMouseEvent move(QEvent::MouseMove, at, staff->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                   Qt::NoModifier);
  QApplication::sendEvent(staff, &move);
}

void WindowFixture::pressOnPanel(QPoint panelPoint) {
  // Finds the topmost child under the point, as the window system would.
  QWidget* panel = w().keyboard();
  QWidget* target = panel->childAt(panelPoint);
  if (!target)
    target = panel;
  send(target, target->mapFrom(panel, panelPoint), Qt::LeftButton);
}

void WindowFixture::keyPress(QWidget* widget, int key) {
  QTest::keyClick(widget, static_cast<Qt::Key>(key));
}

void WindowFixture::chooseMelody(int entry) {
  ListBox* list = w().melodyList();
  // None: Ctrl+click takes the selected entry's highlight away.
  const bool none = entry < 0;
  const int row = none ? list->itemIndex() : entry;
  if (row < 0)
    return;
  QTest::mouseClick(list->viewport(), Qt::LeftButton, none ? Qt::ControlModifier : Qt::NoModifier,
                    list->visualItemRect(list->item(row)).center());
}

void WindowFixture::postKeyPress(int note) {
  KeyShape* key = w().key(note);
  QCoreApplication::postEvent(
      key, mouseEvent(QEvent::MouseButtonPress, key->rect().center(), Qt::LeftButton, key));
  QCoreApplication::postEvent(
      key, mouseEvent(QEvent::MouseButtonRelease, key->rect().center(), Qt::LeftButton, key));
}

void WindowFixture::postClick(QWidget* widget) {
  const QPoint at = widget->rect().center();
  QCoreApplication::postEvent(widget,
                              mouseEvent(QEvent::MouseButtonPress, at, Qt::LeftButton, widget));
  QCoreApplication::postEvent(widget,
                              mouseEvent(QEvent::MouseButtonRelease, at, Qt::LeftButton, widget));
}

} // namespace sonvirel::test
