// Start-up, activation, closing and failures of the main window, driven as a user would.
#include "support/window_fixture.h"
#include "window/toolkit/application.h"
#include "window/toolkit/error_box.h"
#include "window/toolkit/guarded_application.h"
#include "window/toolkit/image.h"
#include "window/toolkit/list_box.h"
#include "window/toolkit/popup_menu.h"
#include "window/toolkit/radio_group.h"
#include "window/toolkit/track_bar.h"
#include "window/toolkit/up_down.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <stdexcept>

using namespace sonvirel;
using namespace sonvirel::test;

class MainWindowTest : public QObject {
  Q_OBJECT

private slots:
  // First: once a close request has asked the event loops to end, a modal box
  // would return at once.
  void theErrorBoxIsCaptionedWithTheApplicationTitle() {
    Application::setTitle("Sonvirel");
    QString caption, text;
    QTimer::singleShot(0, [&] {
      QWidget* box = QApplication::activeModalWidget();
      QVERIFY(box);
      caption = box->windowTitle();
      text = box->findChild<QLabel*>("qt_msgbox_label")->text();
      box->close();
    });
    Guarded([] { throw std::runtime_error("'x' is not a valid integer value"); });
    QCOMPARE(caption, QString("Sonvirel"));
    QCOMPARE(text, QString("'x' is not a valid integer value"));
  }

  void startUpOpensDeviceZeroAndSendsNothingElseUntilActivated() {
    WindowFixture f;
    f.midi.devices = {"Synth A", "Port B"};
    f.window.reset();
    f.log.take();
    ResetProcessState();
    f.window = std::make_unique<TFMus>();
    QCOMPARE(f.take(), QStringList({"count", "caps 0", "caps 1", "open 0", "msg C0 00 00 00"}));
    QCOMPARE(f.w().ComboBox1->count(), 2);
    QCOMPARE(f.w().ComboBox1->currentText(), QString("Synth A"));
    QVERIFY(f.w().Idle);
    QVERIFY(f.w().MelodyLines && f.w().MelodyLines->empty());
    QCOMPARE(f.w().i1->picture().format(), QImage::Format_Indexed8);

    // The first activation: device, port, device, and the volume bar at full.
    QCOMPARE(f.activate(), QStringList({"device-volume 65535 65535", "port-volume 65535",
                                        "device-volume 65535 65535"}));
    QCOMPARE(f.w().TrackBar1->Position(), 65535);
    QCOMPARE(f.w().TrackBar2->Position(), 65535);
    // The staff is held in true colour from now on, with its heads where they belong.
    QCOMPARE(f.w().i1->picture().format(), QImage::Format_RGB32);
    QCOMPARE(f.w().BassStaffPos[0], TPoint({87, 254}));
    QCOMPARE(f.w().TrebleStaffPos[26], TPoint({893, 10}));
  }

  void activationRunsOncePerRun() {
    WindowFixture f;
    f.activate();
    f.w().TrackBar1->setPosition(1000);
    f.take();
    QWidget other;
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    f.w().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(f.window.get()));
    QCOMPARE(f.take(), QStringList());
    QCOMPARE(f.w().TrackBar1->Position(), 1000);
  }

  void theWindowShowsItsDefaults() {
    WindowFixture f;
    TFMus& w = f.w();
    QCOMPARE(w.windowTitle(), QString("Gammaro"));
    QCOMPARE(w.size(), QSize(932, 588));
    QCOMPARE(w.minimumSize(), w.maximumSize());
    QCOMPARE(w.RadioGroup1->ItemIndex(), 0);
    QVERIFY(w.RadioGroup1->button(0)->isChecked());
    QCOMPARE(w.LB3->ItemIndex(), 2);
    QCOMPARE(w.LB3->currentItem()->text(), QString("Für Elise"));
    QCOMPARE(w.Edit1->text(), QString("440"));
    QCOMPARE(w.Edit2->text(), QString("720"));
    QCOMPARE(w.D1->text(), QString("Melodie spielen"));
    QVERIFY(w.D9->isEnabled());
    QCOMPARE(w.L89->text(), QString("264 Hz"));
    QCOMPARE(w.TrackBar1->Position(), 32000); // until the first activation
    QVERIFY(w.ComboBox1->isHidden());
    QCOMPARE(w.i1->geometry(), QRect(0, 0, 940, 280));
    QCOMPARE(w.Piano->geometry(), QRect(34, 280, 866, 162));
    QCOMPARE(w.TrackBar2->geometry(), QRect(428, 486, 117, 30));
    QCOMPARE(w.UpDown2->geometry(), QRect(705, 528, 17, 22));
  }

  void keyNumbersStandUnderTheirKeys() {
    WindowFixture f;
    const QFontMetricsF metrics(f.w().Label3->font());
    QVERIFY2(QFontInfo(f.w().Label3->font()).fixedPitch(),
             qPrintable(QFontInfo(f.w().Label3->font()).family()));
    // Each "NN " group spans one white-key step of 24 pixels.
    QCOMPARE(metrics.horizontalAdvance("36 38 40 "), 72.0);
    QCOMPARE(QFontInfo(f.w().font()).family(), QString("DejaVu Sans"));
  }

  void theFocusStartsOnTheSelectedInstrument() {
    WindowFixture f;
    f.activate();
    QCOMPARE(QApplication::focusWidget(), f.w().RadioGroup1->button(0));
  }

  void tabOrderRunsThroughTheControls() {
    WindowFixture f;
    TFMus& w = f.w();
    QList<QWidget*> order;
    QWidget* start = w.RadioGroup1->button(0);
    for (QWidget* next = start->nextInFocusChain(); next != start && order.size() < 400;
         next = next->nextInFocusChain()) {
      if (next->isVisibleTo(&w) && next->isEnabled() && (next->focusPolicy() & Qt::TabFocus))
        order << next;
    }
    const QList<QWidget*> expected = {w.LB3,       w.D9,        w.D1,      w.Edit1,  w.Edit2,
                                      w.TrackBar1, w.TrackBar2, w.Button1, w.Button2};
    QList<QWidget*> tail;
    for (QWidget* widget : order)
      if (expected.contains(widget) && !tail.contains(widget))
        tail << widget;
    QCOMPARE(tail, expected);
  }

  void escapeClosesFromAnyControlButTheWindowStays() {
    for (auto pick : {+[](TFMus& w) -> QWidget* { return w.LB3; },
                      +[](TFMus& w) -> QWidget* { return w.Edit1; },
                      +[](TFMus& w) -> QWidget* { return w.TrackBar2; },
                      +[](TFMus& w) -> QWidget* { return w.D1; }}) {
      WindowFixture f;
      f.activate();
      f.take();
      QWidget* control = pick(f.w());
      Application::resetTermination();
      QTest::keyClick(control, Qt::Key_Escape);
      QVERIFY2(Application::terminated(), qPrintable(control->objectName()));
      QVERIFY(f.w().isVisible());
      QCOMPARE(f.take(), QStringList());
    }
  }

  void closeBoxAsksTheApplicationToEnd() {
    WindowFixture f;
    f.activate();
    Application::resetTermination();
    f.w().close();
    QVERIFY(Application::terminated());
    QVERIFY(f.w().isVisible());
  }

  void helpDoesNothing() {
    WindowFixture f;
    f.activate();
    f.take();
    Application::resetTermination();
    QTest::keyClick(f.w().LB3, Qt::Key_F1);
    QList<QAction*> shown;
    for (QAction* a : f.w().PM1->menu()->actions())
      if (a->isVisible())
        shown << a;
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0]->text(), QString("Hilfe"));
    shown[0]->trigger();
    QVERIFY(!Application::terminated());
    QCOMPARE(f.take(), QStringList());
    QVERIFY(f.errors.isEmpty());
  }

  void rightClickOpensTheMenuWithHilfeAlone() {
    WindowFixture f;
    f.activate();
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5),
                            f.w().Label4->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(f.w().Label4, &event);
    QVERIFY(f.w().PM1->menu()->isVisible());
    f.w().PM1->menu()->hide();
  }

  void closingFreesTheListAndClosesThePortOnceAfterHiding() {
    WindowFixture f;
    f.activate();
    f.take();
    bool hiddenAtClose = false;
    TFMus* w = f.window.get();
    f.midi.onClose = [&] { hiddenAtClose = !w->isVisible() && !w->MelodyLines; };
    f.window.reset();
    QCOMPARE(f.take(), QStringList({"close"}));
    QVERIFY(hiddenAtClose);
  }

  void aFailureInAHandlerIsReportedAndTheProgramGoesOn() {
    WindowFixture f;
    f.activate();
    f.take();
    f.w().Button2->disconnect();
    connect(f.w().Button2, &QPushButton::clicked, f.window.get(),
            [] { Guarded([] { throw std::runtime_error("Something broke"); }); });
    f.click(f.w().Button2);
    QCOMPARE(f.errors, QStringList({"Something broke"}));
    QCOMPARE(f.take(), QStringList({"error Something broke"}));
    f.pressKey(60);
    QCOMPARE(f.take(),
             QStringList({"msg C0 00 00 00", "port-volume 65535", "device-volume 65535 65535",
                          "msg 90 3C 7F 00", "sleep 800", "msg 80 3C 7F 00"}));
  }

  void aFailureEscapingAHandlerIsCaughtAtTheDispatcher() {
    WindowFixture f;
    struct Thrower : QObject {
      bool event(QEvent*) override { throw std::runtime_error("Escaped"); }
    } target;
    QEvent e(QEvent::User);
    QCoreApplication::sendEvent(&target, &e);
    QCOMPARE(f.errors, QStringList({"Escaped"}));
  }

  void aFailureInFormDestroyIsReportedAndDestructionGoesOn() {
    WindowFixture f;
    f.activate();
    f.take();
    f.midi.onClose = [] { throw std::runtime_error("Close failed"); };
    f.window.reset();
    QCOMPARE(f.take(), QStringList({"close", "error Close failed"}));
    QCOMPARE(FMus, nullptr);
  }

  void aFailureInFormCreateIsReportedAndCreationGoesOn() {
    WindowFixture f;
    f.window.reset();
    f.take();
    f.midi.failOnCount = true;
    f.window = std::make_unique<TFMus>();
    QCOMPARE(f.errors, QStringList({"No devices"}));
    QVERIFY(f.window->isWindow());
  }
};

int main(int argc, char** argv) {
  GuardedApplication app(argc, argv);
  MainWindowTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "test_main_window.moc"
