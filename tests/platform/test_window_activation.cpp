// Which window events count as the first activation: the focus everywhere, the first
// showing too where a window cannot take the focus.
#include "platform/window_activation.h"

#include <QTest>

using namespace sonvirel;

// Each row hands an event type and a platform name to countsAsActivation and compares the answer.
// Two kinds of event ever count in these rows: WindowActivate, and Show on a Wayland platform.
class WindowActivationTest : public QObject {
  Q_OBJECT

private slots:
  void showingCountsOnlyOnWayland_data() {
    // Kept as an int, which a test column takes without a metatype declaration; the test casts it
    // back.
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("platform");
    QTest::addColumn<bool>("counts");
    QTest::newRow("activate, xcb") << int(QEvent::WindowActivate) << "xcb" << true;
    QTest::newRow("activate, wayland") << int(QEvent::WindowActivate) << "wayland" << true;
    QTest::newRow("show, xcb") << int(QEvent::Show) << "xcb" << false;
    QTest::newRow("show, offscreen") << int(QEvent::Show) << "offscreen" << false;
    QTest::newRow("show, wayland") << int(QEvent::Show) << "wayland" << true;
    // A second Wayland name, so comparing with "wayland" alone is not enough.
    QTest::newRow("show, wayland-egl") << int(QEvent::Show) << "wayland-egl" << true;
    QTest::newRow("deactivate, wayland") << int(QEvent::WindowDeactivate) << "wayland" << false;
    QTest::newRow("focus in, xcb") << int(QEvent::FocusIn) << "xcb" << false;
  }
  void showingCountsOnlyOnWayland() {
    QFETCH(int, type);
    QFETCH(QString, platform);
    QFETCH(bool, counts);
    QCOMPARE(countsAsActivation(static_cast<QEvent::Type>(type), platform), counts);
  }
};

QTEST_GUILESS_MAIN(WindowActivationTest)

#include "test_window_activation.moc"
