// Playing from a MIDI keyboard through the window: chosen in the popup menu, keys and
// staff lit when the GUI thread gets to it, and the refusal of a port that has gone.
// What the core passes on, and when it lets go, is tested on the core.
#include "support/guarded_test_main.h"
#include "support/window_fixture.h"
#include "window/toolkit/key_shape.h"

#include <QLabel>
#include <QMenu>
#include <QPushButton>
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

    // "Keiner": the note still held is switched off, the pedal let go, the key dark.
    chooseInput(f, "Keiner");
    QCOMPARE(f.take(), QStringList({"input close", "msg 80 3C 00 00", "msg B0 40 00 00"}));
    QCOMPARE(w.key(60)->brushColour(), QColor(Qt::white));
    QVERIFY(!headIsBlue(w, 60));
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
