#include "support/window_fixture.h"

#include "playback/script_line.h"
#include "sound/midi_port.h"
#include "sound/volume_words.h"
#include "window/toolkit/error_box.h"
#include "window/toolkit/shape.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>

namespace sonvirel::test {

void ResetProcessState() {
  MidiOut = 0;
  LeftVolume = RightVolume = SavedVolume = 0;
  BaseDuration = 0;
}

WindowFixture::WindowFixture() {
  ResetProcessState();
  setMidiOutput(&midi);
  setWaits(&waits);
  setErrorBoxReporter([this](const QString& message) {
    errors << message;
    log.add("error " + message);
  });
  window = std::make_unique<TFMus>();
}

WindowFixture::~WindowFixture() {
  window.reset();
  setErrorBoxReporter({});
  setWaits(nullptr);
  setMidiOutput(nullptr);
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
  TShape* key = window->Key(note);
  send(key, key->rect().center(), button);
}

void WindowFixture::click(QWidget* widget) {
  QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, widget->rect().center());
}

void WindowFixture::clickStaff(int x, int y, Qt::MouseButton button) {
  send(reinterpret_cast<QWidget*>(window->i1), QPoint(x, y), button);
}

void WindowFixture::pressOnPanel(QPoint panelPoint) {
  // Finds the topmost child under the point, as the window system would.
  QWidget* target = window->Piano->childAt(panelPoint);
  if (!target)
    target = window->Piano;
  send(target, target->mapFrom(window->Piano, panelPoint), Qt::LeftButton);
}

void WindowFixture::keyPress(QWidget* widget, int key) {
  QTest::keyClick(widget, static_cast<Qt::Key>(key));
}

void WindowFixture::postKeyPress(int note) {
  TShape* key = window->Key(note);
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
