// Playing from a MIDI keyboard: chosen in the popup menu, every message sent at once on
// the input's thread (here the test's), keys and staff lit when the GUI thread gets to
// it, and nothing left sounding when the input ends, goes away or the window closes.
#include "support/guarded_test_main.h"
#include "support/window_fixture.h"
#include "window/toolkit/key_shape.h"
#include "window/toolkit/list_box.h"

#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace sonvirel;
using namespace sonvirel::test;

namespace {

const QStringList instrument = InstrumentEntries();

// Lets the GUI thread run what waits for it, as its event loop would.
void letTheWindowPaint() { QCoreApplication::sendPostedEvents(); }

bool headIsBlue(MainWindowProbe w, int note) {
  const StaffPoint at = note <= 62 ? w.staffView()->positions().bass[note - 36]
                                   : w.staffView()->positions().treble[note - 60];
  return w.staffView()->picture().pixel(at.x + 9, at.y + 9) == qRgb(0, 0, 255);
}

// Opens the popup menu's "MIDI-Eingang" and picks the entry with that caption.
QStringList chooseInput(WindowFixture& f, const QString& caption) {
  auto* inputs = f.window->findChild<QMenu*>("MidiEingang1");
  Q_ASSERT(inputs);
  inputs->popup(QPoint(0, 0)); // read afresh as it opens
  QStringList entries;
  QAction* chosen = nullptr;
  for (QAction* action : inputs->actions()) {
    entries << action->text() + (action->isChecked() ? " *" : "");
    if (action->text() == caption)
      chosen = action;
  }
  inputs->hide();
  if (chosen)
    chosen->trigger();
  return entries;
}

// A started window playing from the one keyboard there is.
void playFrom(WindowFixture& f, const std::string& port) {
  f.input.ports = {port};
  f.activate();
  chooseInput(f, QString::fromStdString(port));
}

} // namespace

class MidiKeyboardTest : public QObject {
  Q_OBJECT

private slots:
  void aChosenKeyboardSoundsAtOnceAndLightsWhenTheWindowCan() {
    WindowFixture f;
    f.input.ports = {"Stage piano", "Through"};
    f.activate();
    MainWindowProbe w = f.w();
    QCOMPARE(chooseInput(f, "Stage piano"), QStringList({"Keiner *", "Stage piano", "Through"}));
    QCOMPARE(f.take(), QStringList{"input open Stage piano"} + instrument);
    QCOMPARE(chooseInput(f, "-"), QStringList({"Keiner", "Stage piano *", "Through"}));

    f.input.play({0x90, 60, 90}); // its own velocity
    QCOMPARE(f.take(), QStringList({"msg 90 3C 5A 00"}));
    QCOMPARE(w.key(60)->brushColour(), QColor(Qt::white)); // not yet: the window's turn
    letTheWindowPaint();
    QCOMPARE(w.key(60)->brushColour(), QColor(Qt::blue));
    QVERIFY(headIsBlue(w, 60));
    QCOMPARE(w.frequencyReadout()->text(), QString("262 Hz"));

    // A chord, a note off the keyboard, the pedal and the bend: all sent, in order.
    f.input.play({0x91, 64, 80}); // another channel plays on channel 1
    f.input.play({67, 70});       // running status
    f.input.play({0x90, 30, 100});
    f.input.play({0xB0, 64, 127});
    f.input.play({0xF8});
    f.input.play({0xE0, 0, 96});
    QCOMPARE(f.take(), QStringList({"msg 90 40 50 00", "msg 90 43 46 00", "msg 90 1E 64 00",
                                    "msg B0 40 7F 00", "msg E0 00 60 00"}));
    letTheWindowPaint();
    for (int note : {60, 64, 67})
      QCOMPARE(w.key(note)->brushColour(), QColor(Qt::blue));
    QCOMPARE(w.frequencyReadout()->text(), QString("392 Hz")); // 30 is off the keyboard
    QVERIFY(f.take().isEmpty());

    f.input.play({0x80, 64, 0});
    f.input.play({0x90, 67, 0}); // velocity 0 is a release
    letTheWindowPaint();
    QCOMPARE(w.key(64)->brushColour(), QColor(Qt::white));
    QCOMPARE(w.key(67)->brushColour(), QColor(Qt::white));
    QCOMPARE(w.key(60)->brushColour(), QColor(Qt::blue));
    f.take();

    // "Keiner": every note still held is switched off, the pedal let go.
    chooseInput(f, "Keiner");
    QCOMPARE(f.take(),
             QStringList({"input close", "msg 80 1E 00 00", "msg 80 3C 00 00", "msg B0 40 00 00"}));
    QCOMPARE(w.key(60)->brushColour(), QColor(Qt::white));
    QVERIFY(!headIsBlue(w, 60));
    f.input.play({0x90, 72, 90});
    QVERIFY(f.take().isEmpty());
  }

  // A window may be shown and never made active (a compositor that keeps the focus where
  // it was): a key from the keyboard still lights its own head, not the staff's corner.
  void aKeyBeforeTheWindowWasEverActiveLightsItsHead() {
    WindowFixture f;
    f.input.ports = {"Keys"};
    f.window->show();
    chooseInput(f, "Keys");
    MainWindowProbe w = f.w();
    const QRgb corner = w.staffView()->picture().pixel(9, 9);
    f.input.play({0x90, 69, 100});
    letTheWindowPaint();
    QVERIFY(headIsBlue(w, 69));
    QCOMPARE(w.staffView()->picture().pixel(9, 9), corner);
    f.input.play({0x80, 69, 0});
    letTheWindowPaint();
    QVERIFY(!headIsBlue(w, 69));
    QVERIFY(f.errors.isEmpty());
  }

  // During a melody a key from the keyboard sounds at once and lights, without a head
  // on the staff, when the melody's next note lets the window run.
  void duringAMelodyTheKeyboardStillSoundsAndLights() {
    QTemporaryDir scripts;
    QFile script(scripts.filePath("MELO1"));
    QVERIFY(script.open(QIODevice::WriteOnly) && script.write("1V60\r\n1V62") > 0);
    script.close();
    WindowFixture f(scripts.path());
    playFrom(f, "Keys");
    f.chooseMelody(0);
    MainWindowProbe w = f.w();
    QColor duringWait;
    bool head = true;
    f.waits.duringWait(1, [&] { f.input.play({0x90, 72, 100}); });
    f.waits.duringWait(2, [&] {
      duringWait = w.key(72)->brushColour();
      head = headIsBlue(w, 72);
    });
    f.take();
    f.click(w.playStopButton());
    const QStringList log = f.take();
    QCOMPARE(log.mid(instrument.size(), 3),
             QStringList({"msg 90 3C 7F 00", "sleep 720", "msg 90 48 64 00"}));
    QCOMPARE(duringWait, QColor(Qt::blue));
    QVERIFY(!head);
  }

  void aKeyboardThatGoesIsTakenUpAgainWhenItReturns() {
    WindowFixture f;
    playFrom(f, "USB keys");
    f.input.play({0x90, 60, 100});
    f.take();
    f.input.ports.clear(); // unplugged
    QTRY_VERIFY_WITH_TIMEOUT(!f.input.isOpen(), 5000);
    QCOMPARE(f.take(), QStringList({"input close", "msg 80 3C 00 00", "msg B0 40 00 00"}));
    f.input.ports = {"USB keys"}; // plugged in again
    QTRY_VERIFY_WITH_TIMEOUT(f.input.isOpen(), 5000);
    QCOMPARE(f.take(), QStringList{"input open USB keys"} + instrument);
    QCOMPARE(chooseInput(f, "-"), QStringList({"Keiner", "USB keys *"}));
  }

  void closingEndsTheInputBeforeThePort() {
    WindowFixture f;
    playFrom(f, "Keys");
    f.input.play({0x90, 48, 100});
    f.take();
    f.window.reset();
    QCOMPARE(f.take(), QStringList({"input close", "msg 80 30 00 00", "msg B0 40 00 00", "close"}));
  }

  // Ten thousand notes at once: each is sent, and the window shows how they end
  // without a request per message piling up for it.
  void aFloodIsSentWholeAndShownOnce() {
    WindowFixture f;
    playFrom(f, "Keys");
    letTheWindowPaint();
    f.take();
    for (int i = 0; i < 10000; ++i) {
      f.input.play({0x90, static_cast<std::uint8_t>(36 + i % 61), 100});
      f.input.play({0x80, static_cast<std::uint8_t>(36 + i % 61), 0});
    }
    f.input.play({0x90, 96, 1});
    QCOMPARE(f.take().size(), 20001);
    int paints = 0;
    struct CountMetaCalls : QObject {
      int* count;
      bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::MetaCall)
          ++*count;
        return false;
      }
    } counter;
    counter.count = &paints;
    qApp->installEventFilter(&counter);
    letTheWindowPaint();
    qApp->removeEventFilter(&counter);
    QCOMPARE(paints, 1);
    QCOMPARE(f.w().key(96)->brushColour(), QColor(Qt::blue));
    QCOMPARE(f.w().key(60)->brushColour(), QColor(Qt::white));
  }

  void aPortThatWillNotOpenIsReportedAndNothingIsChosen() {
    WindowFixture f;
    f.input.ports = {"Flaky"};
    f.activate();
    auto* inputs = f.window->findChild<QMenu*>("MidiEingang1");
    inputs->popup(QPoint(0, 0));
    inputs->hide();
    f.input.ports.clear(); // gone between the listing and the choice
    inputs->actions().last()->trigger();
    QCOMPARE(f.errors, QStringList({"Der MIDI-Eingang \"Flaky\" ist nicht mehr da."}));
    QCOMPARE(chooseInput(f, "-"), QStringList({"Keiner *"}));
  }
};

GUARDED_TEST_MAIN(MidiKeyboardTest)

#include "test_midi_keyboard.moc"
