// Start-up, activation, closing and failures of the main window, driven as a user would.
#include "platform/application.h"
#include "platform/error_box.h"
#include "platform/guarded_application.h"
#include "support/window_fixture.h"
#include "window/toolkit/list_box.h"
#include "window/toolkit/number_stepper.h"
#include "window/toolkit/picture_view.h"
#include "window/toolkit/popup_menu.h"
#include "window/toolkit/radio_group.h"
#include "window/toolkit/track_bar.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <stdexcept>

using namespace sonvirel;
using namespace sonvirel::test;

namespace {

// The rightmost column that holds a dark pixel, -1 for none.
int inkRight(const QImage& image) {
  // Columns are scanned from the right edge inwards, so the first hit is the answer. Pixels of
  // grey 128 and above don't count, which keeps the pale fringe of smoothed letters from shifting
  // the result.
  for (int x = image.width() - 1; x >= 0; --x)
    for (int y = 0; y < image.height(); ++y)
      if (qGray(image.pixel(x, y)) < 128)
        return x;
  return -1;
}

// White is the starting value, so an image with nothing darker gives white. Alpha is forced to
// opaque because callers compare the result with qRgb() values, which are opaque too.
QRgb darkest(const QImage& image) {
  QRgb darkest = qRgb(255, 255, 255);
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (qGray(image.pixel(x, y)) < qGray(darkest))
        darkest = image.pixel(x, y) | 0xFF000000;
  return darkest;
}

} // namespace

// What the application's last line of defence reported.
struct EscapedFailures final : ErrorReporter {
  // Messages pile up over the whole run and are not cleared between tests. The test that compares
  // the full list therefore also fails if another test let a failure escape before it.
  void report(const QString& message) override { messages << message; }
  QStringList messages;
};

class MainWindowTest : public QObject {
  Q_OBJECT
public:
  explicit MainWindowTest(EscapedFailures& escaped) : escaped_(escaped) {}

private:
  EscapedFailures& escaped_;

private slots:
  // First: once a close request has asked the event loops to end, a modal box
  // would return at once.
  void theErrorBoxIsCaptionedWithTheApplicationTitle() {
    application::setTitle("Sonvirel");
    QString caption, text;
    // The timer has to be armed before guarded() runs: the box blocks in an event loop of its own,
    // and that loop is what fires this callback.
    QTimer::singleShot(0, [&] {
      QWidget* box = QApplication::activeModalWidget();
      // A failing QVERIFY leaves only the lambda, not the test. The caption then stays empty and
      // the comparison at the end fails as well.
      QVERIFY(box);
      caption = box->windowTitle();
      text = box->findChild<QLabel*>("qt_msgbox_label")->text();
      // Closing the box ends its loop and lets guarded() return; without this the test would hang.
      box->close();
    });
    ErrorBox errorBox;
    guarded(errorBox, [] { throw std::runtime_error("'x' is not a valid integer value"); });
    QCOMPARE(caption, QString("Sonvirel"));
    QCOMPARE(text, QString("'x' is not a valid integer value"));
  }

  // No device list is read at the start: the system's MIDI clients wait until the
  // "MIDI-Ausgang" menu opens.
  void startUpOpensDeviceZeroAndSendsNothingElseUntilActivated() {
    WindowFixture f;
    f.midi.devices = {"Synth A", "Port B"};
    // The fixture has already started one window. It is destroyed and its log entries are dropped,
    // so that what restart() records belongs to a start with these two devices.
    f.window.reset();
    f.log.take();
    f.restart();
    QCOMPARE(f.take(), QStringList({"open 0", "msg C0 00 00 00"}));
    QVERIFY(!f.core->playbackActive());
    QCOMPARE(f.w().staffView()->picture().format(), QImage::Format_Indexed8);

    // The first activation: one volume call, and the volume bar at full.
    QCOMPARE(f.activate(), QStringList({"device-volume 65535 65535"}));
    QCOMPARE(f.w().volumeBar()->position(), 65535);
    QCOMPARE(f.w().balanceBar()->position(), 65535);
    // The staff is held in true colour from now on, with its heads where they belong.
    QCOMPARE(f.w().staffView()->picture().format(), QImage::Format_RGB32);
    // bass is indexed from note 36 upwards and treble from note 60, so these are the heads of
    // notes 36 and 86.
    QCOMPARE(f.w().staffView()->positions().bass[0], StaffPoint({87, 254}));
    QCOMPARE(f.w().staffView()->positions().treble[26], StaffPoint({893, 10}));
  }

  void activationRunsOncePerRun() {
    WindowFixture f;
    f.activate();
    // 1000 is neither the initial 32000 nor the 65535 set by the activation, so a second run of
    // the activation code would show as a changed position.
    f.w().volumeBar()->setPosition(1000);
    f.take();
    QWidget other;
    other.show();
    other.activateWindow();
    // The other window must really have become active first; otherwise the main window never loses
    // activation and getting it back proves nothing.
    QVERIFY(QTest::qWaitForWindowActive(&other));
    f.window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(f.window.get()));
    QCOMPARE(f.take(), QStringList());
    QCOMPARE(f.w().volumeBar()->position(), 1000);
  }

  void theWindowShowsItsDefaults() {
    WindowFixture f;
    MainWindowProbe w = f.w();
    QCOMPARE(w.window().windowTitle(), QString("Gammaro"));
    QCOMPARE(w.window().size(), QSize(932, 588));
    // Equal minimum and maximum sizes mean the user cannot resize the window, which the fixed
    // geometries below rely on.
    QCOMPARE(w.window().minimumSize(), w.window().maximumSize());
    QCOMPARE(w.instrumentGroup()->itemIndex(), 0);
    QVERIFY(w.instrumentGroup()->button(0)->isChecked());
    QCOMPARE(w.melodyList()->itemIndex(), 2);
    QCOMPARE(w.melodyList()->currentItem()->text(), QString("Für Elise"));
    QCOMPARE(w.frequencyEdit()->text(), QString("440"));
    QCOMPARE(w.toneLengthEdit()->text(), QString("720"));
    QCOMPARE(w.playStopButton()->text(), QString("Melodie spielen"));
    QVERIFY(w.toneButton()->isEnabled());
    QCOMPARE(w.frequencyReadout()->text(), QString("264 Hz"));
    QCOMPARE(w.volumeBar()->position(), 32000); // until the first activation
    // The staff is 940 wide in a window of 932, so its last 8 pixels lie beyond the right edge.
    // Its height of 280 is also where the keyboard begins.
    QCOMPARE(w.staffView()->geometry(), QRect(0, 0, 940, 280));
    QCOMPARE(w.keyboard()->geometry(), QRect(34, 280, 866, 162));
    QCOMPARE(w.balanceBar()->geometry(), QRect(428, 486, 117, 30));
    QCOMPARE(w.toneLengthStepper()->geometry(), QRect(705, 528, 17, 22));
  }

  void keyNumbersStandUnderTheirKeys() {
    WindowFixture f;
    const QFontMetricsF metrics(f.w().keyNumbers()->font());
    // QFontInfo tells which font was really found, not which was asked for, and the family is
    // printed on failure. Fixed pitch matters because digits and spaces must be equally wide: 9
    // characters over 72 pixels make 8 each, and 3 characters make one 24-pixel key.
    QVERIFY2(QFontInfo(f.w().keyNumbers()->font()).fixedPitch(),
             qPrintable(QFontInfo(f.w().keyNumbers()->font()).family()));
    // Each "NN " group spans one white-key step of 24 pixels.
    QCOMPARE(metrics.horizontalAdvance("36 38 40 "), 72.0);
    QCOMPARE(QFontInfo(f.window->font()).family(), QString("DejaVu Sans"));
  }

  void theFocusStartsOnTheSelectedInstrument() {
    WindowFixture f;
    f.activate();
    QCOMPARE(QApplication::focusWidget(), f.w().instrumentGroup()->button(0));
  }

  void tabOrderRunsThroughTheControls() {
    WindowFixture f;
    MainWindowProbe w = f.w();
    QList<QWidget*> order;
    QWidget* start = w.instrumentGroup()->button(0);
    // The focus chain is a ring, so the walk ends on coming back to the start. The cap of 400 ends
    // it even if the chain never leads back there.
    for (QWidget* next = start->nextInFocusChain(); next != start && order.size() < 400;
         next = next->nextInFocusChain()) {
      if (next->isVisibleTo(&w.window()) && next->isEnabled() &&
          (next->focusPolicy() & Qt::TabFocus))
        order << next;
    }
    const QList<QWidget*> expected = {w.melodyList(),    w.toneButton(),     w.playStopButton(),
                                      w.frequencyEdit(), w.toneLengthEdit(), w.volumeBar(),
                                      w.balanceBar(),    w.muteButton(),     w.centreButton()};
    // Other tab stops are ignored and each expected control counts at its first appearance. The
    // test fixes the relative order of these nine, not that nothing lies between them.
    QList<QWidget*> tail;
    for (QWidget* widget : order)
      if (expected.contains(widget) && !tail.contains(widget))
        tail << widget;
    QCOMPARE(tail, expected);
  }

  void escapeClosesFromAnyControlButTheWindowStays() {
    // The unary plus turns each lambda into a plain function pointer. Without it the four would
    // have four different types and the braced list could not be looped over.
    for (auto pick : {+[](MainWindowProbe w) -> QWidget* { return w.melodyList(); },
                      +[](MainWindowProbe w) -> QWidget* { return w.frequencyEdit(); },
                      +[](MainWindowProbe w) -> QWidget* { return w.balanceBar(); },
                      +[](MainWindowProbe w) -> QWidget* { return w.playStopButton(); }}) {
      WindowFixture f;
      f.activate();
      QWidget* control = pick(f.w());
      // The quit request outlives the fixture, so one left by the previous round or test would
      // make the check below pass without any key press.
      application::forgetQuitRequest();
      QTest::keyClick(control, Qt::Key_Escape);
      QVERIFY2(application::quitRequested(), qPrintable(control->objectName()));
      QVERIFY(f.window->isVisible());
      QCOMPARE(f.take(), QStringList());
    }
  }

  void closeBoxAsksTheApplicationToEnd() {
    WindowFixture f;
    f.activate();
    application::forgetQuitRequest();
    // close() would hide the window if the close event were accepted. That it is still visible
    // afterwards shows that closing only asks for the end.
    f.window->close();
    QVERIFY(application::quitRequested());
    QVERIFY(f.window->isVisible());
  }

  // The help window has a suite of its own; here only that nothing else happens.
  void helpOpensTheHelpAndDoesNothingElse() {
    WindowFixture f;
    f.activate();
    application::forgetQuitRequest();
    QTest::keyClick(f.w().melodyList(), Qt::Key_F1);
    QWidget* help = f.window->findChild<QWidget*>("helpWindow");
    QVERIFY(help && help->isVisible());
    QStringList shown;
    for (QAction* a : f.w().popupMenu()->menu()->actions())
      if (a->isVisible())
        shown << a->text();
    // "Hilfe" first; the rest came with melody files, practice, the MIDI and computer
    // keyboards and play-along, each with a suite of its own.
    QCOMPARE(shown,
             QStringList({"Hilfe", QStringLiteral("Melodie öffnen…"), QStringLiteral("Üben…"),
                          "MIDI-Ausgang", "MIDI-Eingang", "Mitspielen", "Tastenbuchstaben"}));
    f.w().popupMenu()->menu()->actions().first()->trigger();
    QVERIFY(!application::quitRequested());
    QCOMPARE(f.take(), QStringList());
    QVERIFY(f.errors.isEmpty());
  }

  void rightClickOpensTheMenuWithHilfeAlone() {
    WindowFixture f;
    f.activate();
    // The event carries the position twice, local to the caption and on the screen. It is
    // delivered synchronously, and the menu must open without blocking for the next line to be
    // reached.
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5),
                            f.w().volumeCaption()->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(f.w().volumeCaption(), &event);
    QVERIFY(f.w().popupMenu()->menu()->isVisible());
    // An open popup would hold on to mouse and keyboard input, so it is put away before the
    // fixture goes.
    f.w().popupMenu()->menu()->hide();
  }

  void closingClosesThePortOnceAfterHiding() {
    WindowFixture f;
    f.activate();
    bool hiddenAtClose = false;
    // The callback runs in the middle of reset(), when the fixture's own pointer may no longer
    // give the window, hence the plain pointer taken beforehand.
    MainWindow* w = f.window.get();
    f.midi.onClose = [&] { hiddenAtClose = !w->isVisible(); };
    f.window.reset();
    QCOMPARE(f.take(), QStringList({"close"}));
    QVERIFY(hiddenAtClose);
  }

  void aFailureInAHandlerIsReportedAndTheProgramGoesOn() {
    WindowFixture f;
    f.activate();
    // All the button's regular handlers are removed, so the click reaches only the one that
    // throws.
    f.w().centreButton()->disconnect();
    connect(f.w().centreButton(), &QPushButton::clicked, f.window.get(), [&f] {
      guardedIn(*f.w().centreButton(), [] { throw std::runtime_error("Something broke"); });
    });
    f.click(f.w().centreButton());
    QCOMPARE(f.errors, QStringList({"Something broke"}));
    QCOMPARE(f.take(), QStringList({"error Something broke"}));
    // Key 60 is 3C in hexadecimal: note on at velocity 7F (127), a wait of 800 ms, note off. The
    // instrument entries come first because this is the first note sent since the start.
    f.pressKey(60);
    QCOMPARE(f.take(), InstrumentEntries() +
                           QStringList({"msg 90 3C 7F 00", "sleep 800", "msg 80 3C 7F 00"}));
  }

  void aFailureEscapingAHandlerIsCaughtAtTheDispatcher() {
    struct Thrower : QObject {
      // Nothing in here catches, so the exception leaves event() and reaches the application
      // object that delivers the event, the GuardedApplication made in main().
      bool event(QEvent*) override { throw std::runtime_error("Escaped"); }
    } target;
    QEvent e(QEvent::User);
    QCoreApplication::sendEvent(&target, &e);
    QCOMPARE(escaped_.messages, QStringList({"Escaped"}));
  }

  // The end lets go of a MIDI keyboard's notes: a send that fails then is reported, and
  // the destruction goes on.
  void aFailureWhileEndingIsReportedAndDestructionGoesOn() {
    WindowFixture f;
    f.input.ports = {"Stage piano"};
    QVERIFY(f.core->chooseInput("Stage piano"));
    f.activate();
    // Set only after the activation, so that the sends before it succeed and the first to fail is
    // the one made while ending.
    f.midi.onSend = [] { throw std::runtime_error("Send failed"); };
    f.window.reset();
    // B0 40 00 sets controller 64, the sustain pedal, to 0. The message is logged before it fails,
    // and the input is closed before it is sent.
    QCOMPARE(f.take(), QStringList({"input close", "msg B0 40 00 00", "error Send failed"}));
  }

  void aFailureWhileStartingIsReportedAndCreationGoesOn() {
    WindowFixture f;
    f.midi.onOpen = [] { throw std::runtime_error("Open failed"); };
    f.restart();
    f.midi.onOpen = nullptr;
    QCOMPARE(f.errors, QStringList({"Open failed"}));
    QVERIFY(f.window->isWindow());
    // Whatever the start left undone, every later handler is safe: no output was ever
    // opened, so nothing goes out, and no melody is selected.
    f.activate();
    // Four actions leave only three waits: with no melody selected, the play button does nothing.
    f.pressKey(60);
    f.clickStaff(97, 116);
    f.click(f.w().playStopButton());
    f.click(f.w().toneButton());
    QCOMPARE(f.take(), QStringList({"sleep 800", "sleep 800", "sleep 1000"}));
    QCOMPARE(f.errors, QStringList({"Open failed"}));
  }

  // What is drawn, not the label's text: the whole reading, its last letter included,
  // and nothing left of a wider reading before it.
  void theReadoutShowsTheWidestReadingWhole() {
    WindowFixture f;
    f.activate();
    QLabel* readout = f.w().frequencyReadout();
    // The wide reading comes first so that remains of "2093 Hz" would stick out to the right of
    // "262 Hz". With note 69 at 440 Hz, note 60 is 261.6 Hz, shown rounded.
    for (const auto& [note, reading] : {std::pair{96, "2093 Hz"}, std::pair{60, "262 Hz"}}) {
      f.pressKey(note);
      QCOMPARE(readout->text(), QString(reading));
      QLabel alone(reading);
      alone.setFont(readout->font());
      alone.adjustSize();
      // The band is cut from the keyboard, not from the label, and is 120 wide whatever the
      // label's width. It thus shows both a clipped last letter and leftovers beside the label.
      const QRect band(readout->pos(), QSize(120, readout->height()));
      QCOMPARE(inkRight(f.w().keyboard()->grab(band).toImage()), inkRight(alone.grab().toImage()));
    }
  }

  void textStaysBlackOnLightPanelsUnderADarkTheme() {
    const QPalette before = QApplication::palette();
    QPalette dark(QColor(40, 40, 40), QColor(30, 30, 30));
    dark.setColor(QPalette::WindowText, Qt::white);
    dark.setColor(QPalette::Text, Qt::white);
    dark.setColor(QPalette::ButtonText, Qt::white);
    dark.setColor(QPalette::Base, QColor(20, 20, 20));
    QApplication::setPalette(dark);
    // Built after the palette change, so the window starts up under the dark theme.
    WindowFixture f;
    f.activate();
    const QImage caption = f.w().volumeCaption()->grab().toImage();
    const QImage edit = f.w().frequencyEdit()->grab().toImage();
    // Restored before the comparisons, because a failing QCOMPARE returns at once and would leave
    // the dark palette to the tests that follow.
    QApplication::setPalette(before);
    QCOMPARE(darkest(caption), qRgb(0, 0, 0));
    QCOMPARE(caption.pixel(caption.width() - 1, 0), qRgb(0xF0, 0xF0, 0xF0));
    // Three pixels are cut off on each side so that a dark frame line cannot pass for black text.
    QCOMPARE(darkest(edit.copy(edit.rect().adjusted(3, 3, -3, -3))), qRgb(0, 0, 0)); // "440"
    QCOMPARE(edit.pixel(edit.width() - 4, edit.height() / 2), qRgb(255, 255, 255));
  }
};

int main(int argc, char** argv) {
  // Declared first and so destroyed last: the application and the test object both keep using it.
  EscapedFailures escaped;
  GuardedApplication app(argc, argv, escaped);
  MainWindowTest test(escaped);
  return QTest::qExec(&test, argc, argv);
}

#include "test_main_window.moc"
