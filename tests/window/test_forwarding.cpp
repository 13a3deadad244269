// Each control hands what the user did to the core, and shows what the core reports
// back: a case for each control. What the core then does, case by case, is tested on
// the core (tests/core/).
#include "platform/application.h"
#include "support/guarded_test_main.h"
#include "support/test_files.h"
#include "support/window_fixture.h"
#include "window/toolkit/key_shape.h"
#include "window/toolkit/list_box.h"
#include "window/toolkit/number_stepper.h"
#include "window/toolkit/popup_menu.h"
#include "window/toolkit/radio_group.h"
#include "window/toolkit/track_bar.h"

#include <QAbstractButton>
#include <QAction>
#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>
#include <QTest>

using namespace sonvirel;
using namespace sonvirel::test;

namespace {

const QStringList instrument = InstrumentEntries();
const QStringList keyPress60 = {"msg 90 3C 7F 00", "sleep 800", "msg 80 3C 7F 00"};

QStringList note(int n, int ms) {
  return {NoteOnEntry(n), QString("sleep %1").arg(ms), NoteOffEntry(n)};
}

QStringList sweep() {
  QStringList offs;
  for (int n = 36; n <= 96; ++n)
    offs << NoteOffEntry(n);
  return offs;
}

void pickInstrument(MainWindowProbe w, int index) {
  QAbstractButton* option = w.instrumentGroup()->button(index);
  QTest::mouseClick(option, Qt::LeftButton, Qt::NoModifier, QPoint(8, option->height() / 2));
}

} // namespace

class ForwardingTest : public QObject {
  Q_OBJECT

private:
  // Each case has scripts of its own.
  std::unique_ptr<TestFiles> scripts;

  // A started, activated window with entry `entry` of the melody list selected.
  void start(WindowFixture& f, int entry) {
    f.activate();
    f.chooseMelody(entry);
    f.take();
  }

  void expectIdle(WindowFixture& f) {
    QVERIFY(!f.core->playbackActive());
    MainWindowProbe w = f.w();
    QCOMPARE(w.playStopButton()->text(), QString("Melodie spielen"));
    QVERIFY(w.toneButton()->isEnabled());
  }

private slots:
  void init() {
    application::forgetQuitRequest();
    scripts = std::make_unique<TestFiles>();
    scripts->writeScript(1, {"1V60", "3H60,64,67", "N148", "1V62", "N048", "1H64"});
  }

  void theVolumeAndBalanceBarsReachTheCore() {
    WindowFixture f;
    f.activate();
    f.w().volumeBar()->setPosition(40000);
    QCOMPARE(f.take(), QStringList({"device-volume 40000 40000"}));
    f.w().balanceBar()->setPosition(0);
    QCOMPARE(f.take(), QStringList({"device-volume 40000 0"}));
    QCOMPARE(f.core->volume(), 40000);
    QCOMPARE(f.core->balance(), 0);
  }

  void aDragSendsForEveryNotificationAndTheUnchangedEnd() {
    WindowFixture f;
    f.activate();
    TrackBar* bar = f.w().balanceBar();
    const QPoint handle = bar->rect().center();
    QTest::mousePress(bar, Qt::LeftButton, Qt::NoModifier, handle);
    QTest::mouseMove(bar, handle + QPoint(-30, 0));
    QTest::mouseRelease(bar, Qt::LeftButton, Qt::NoModifier, handle + QPoint(-30, 0));
    const QStringList log = f.take();
    QVERIFY2(log.size() == 2, qPrintable(log.join(", ")));
    QCOMPARE(log[0], log[1]);
    QVERIFY(log[0].startsWith("device-volume 65535 "));
    QVERIFY(log[0] != "device-volume 65535 65535");
  }

  // What mute and centre changed, the bars show.
  void muteAndCentreReachTheCoreAndTheBarsShowWhatTheyChanged() {
    WindowFixture f;
    f.activate();
    f.w().volumeBar()->setPosition(32000);
    f.take();
    f.click(f.w().muteButton());
    QCOMPARE(f.take(), QStringList({"device-volume 0 0"}));
    QCOMPARE(f.w().muteButton()->text(), QString("M"));
    QCOMPARE(f.w().volumeBar()->position(), 0);
    f.click(f.w().muteButton());
    QCOMPARE(f.take(), QStringList({"device-volume 32000 32000"}));
    QCOMPARE(f.w().volumeBar()->position(), 32000);
    f.w().balanceBar()->setPosition(10);
    f.take();
    f.click(f.w().centreButton());
    QCOMPARE(f.take(), QStringList({"device-volume 32000 32000"}));
    QCOMPARE(f.w().balanceBar()->position(), 65535);
  }

  void anInstrumentOptionReachesTheCore() {
    WindowFixture f;
    f.activate();
    pickInstrument(f.w(), 1); // "Orgel"
    QCOMPARE(f.w().instrumentGroup()->itemIndex(), 1);
    QCOMPARE(f.core->instrument(), 1);
    QCOMPARE(f.take(), QStringList());
    f.pressKey(60);
    QCOMPARE(f.take(), InstrumentEntries(0x30) + keyPress60);
  }

  // The field's position, not its text, which may carry a thousands separator.
  void theToneButtonPlaysTheFrequencyFieldsPosition() {
    WindowFixture f;
    f.activate();
    f.w().frequencyStepper()->setPosition(1000);
    f.take();
    f.click(f.w().toneButton());
    QCOMPARE(f.take(), instrument + QStringList({NoteOnEntry(83), "sleep 1000", NoteOffEntry(83)}));
    QCOMPARE(f.w().frequencyReadout()->text(), QString("988 Hz"));
  }

  void theToneLengthFieldReachesTheCore() {
    WindowFixture f;
    f.activate();
    f.w().toneLengthStepper()->setPosition(1000);
    QCOMPARE(f.core->toneLength(), 1000);
    QCOMPARE(f.take(), QStringList());
  }

  // While a melody plays, the button reads "Stop" and the tone button is disabled.
  void thePlayButtonPlaysTheChosenMelodyAndReadsStopMeanwhile() {
    WindowFixture f(scripts->path());
    start(f, 0);
    bool playingLooked = false;
    f.waits.duringWait(1, [&] {
      playingLooked = f.core->playbackActive() && f.w().playStopButton()->text() == "Stop" &&
                      !f.w().toneButton()->isEnabled();
    });
    f.click(f.w().playStopButton());
    QCOMPARE(f.take(), instrument + note(60, 720) +
                           QStringList({NoteOnEntry(60), NoteOnEntry(64), NoteOnEntry(67),
                                        "sleep 360", NoteOffEntry(60), NoteOffEntry(64),
                                        NoteOffEntry(67), NoteOnEntry(48)}) +
                           note(62, 720) + QStringList({NoteOffEntry(48)}) + note(64, 360));
    QVERIFY(playingLooked);
    expectIdle(f);
  }

  // A click made while a note is held arrives at the next message pump, as it would.
  void aStopClickEndsThePlaybackAfterTheLineInProgress() {
    WindowFixture f(scripts->path());
    start(f, 0);
    f.waits.duringWait(2, [&] { f.postClick(f.w().playStopButton()); });
    f.click(f.w().playStopButton());
    QCOMPARE(f.take(),
             instrument + note(60, 720) +
                 QStringList({NoteOnEntry(60), NoteOnEntry(64), NoteOnEntry(67), "sleep 360",
                              NoteOffEntry(60), NoteOffEntry(64), NoteOffEntry(67)}) +
                 sweep());
    expectIdle(f);
  }

  void aCloseRequestWaitsForThePlaybackToEnd() {
    WindowFixture f(scripts->path());
    start(f, 0);
    f.waits.duringWait(1, [&] { QCoreApplication::postEvent(f.window.get(), new QCloseEvent()); });
    bool endedEarly = false;
    f.waits.duringWait(3, [&] { endedEarly = !f.window->isVisible(); });
    f.click(f.w().playStopButton());
    QVERIFY(application::quitRequested());
    QVERIFY(!endedEarly);
    QCOMPARE(f.take().size(), 20); // the whole melody
    QVERIFY(f.window->isVisible());
  }

  // Ctrl+click on the selected entry clears its highlight but leaves the focus frame
  // on it; the button must not play what is not shown as selected.
  void anEntryDeselectedByTheUserIsNotPlayed() {
    WindowFixture f(scripts->path());
    start(f, 0);
    ListBox* list = f.w().melodyList();
    const QPoint entry = list->visualItemRect(list->item(0)).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier, entry);
    QVERIFY(list->selectedItems().isEmpty());
    QCOMPARE(list->currentRow(), 0);
    f.click(f.w().playStopButton());
    QCOMPARE(f.take(), QStringList());
    expectIdle(f);
    // Picked again, it plays.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, entry);
    f.click(f.w().playStopButton());
    QCOMPARE(f.take().size(), 20);
  }

  // "Mitspielen" reaches the core; the keys the pupil is to play next are marked, a click
  // on one is waited for, and the result stands in the readout line at the end.
  void playAlongFromTheMenuMarksTheKeysAndShowsTheResult() {
    scripts->writeScript(1, {"1460", "1462"});
    WindowFixture f(scripts->path());
    start(f, 0);
    QAction* item = f.w().popupMenu()->item("playAlong")->action;
    QVERIFY(item->isCheckable() && !item->isChecked());
    item->trigger();
    QVERIFY(f.core->practice());
    QStringList marked;
    f.waits.duringAwait(1, 100, [&] {
      for (int n = LowestNote; n <= HighestNote; ++n)
        if (f.w().key(n)->nextMarked())
          marked << QString::number(n);
      f.pressKey(60);
    });
    f.waits.duringAwait(2, 100, [&] { f.pressKey(62); });
    f.click(f.w().playStopButton());
    const QStringList expected =
        instrument + QStringList{"await"} + instrument + QStringList{NoteOnEntry(60), "await 800"} +
        instrument +
        QStringList{NoteOnEntry(62), "await 700", NoteOffEntry(60), "await 100", NoteOffEntry(62)};
    QCOMPARE(f.take(), expected);
    QCOMPARE(marked, QStringList({"60"}));
    QCOMPARE(f.w().key(62)->nextMarked(), false);
    QCOMPARE(f.w().frequencyReadout()->text(),
             QString::fromUtf8("Richtig beim ersten Versuch: 2 von 2 · Zeit: 0:00"));
    expectIdle(f);
  }

  // A close of the window asks the program to end, and a play-along does not wait for
  // the pupil then: every key off, no result.
  void aCloseEndsAPlayAlongAtOnce() {
    WindowFixture f(scripts->path());
    start(f, 0);
    f.core->setPractice(true);
    f.waits.duringAwait(1, 100, [&] { f.window->close(); });
    f.click(f.w().playStopButton());
    QCOMPARE(f.take(), instrument + QStringList{"await"} + sweep());
    expectIdle(f);
    QCOMPARE(f.w().frequencyReadout()->text(), QString("264 Hz"));
    QVERIFY(application::quitRequested());
  }
};

GUARDED_TEST_MAIN(ForwardingTest)

#include "test_forwarding.moc"
