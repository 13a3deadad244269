// "Melodie spielen" and "Stop": whole ordered logs of notes, waits and errors, with the
// clicks made while a note is held arriving at the next message pump, as they would.
#include "platform/application.h"
#include "platform/termination_signals.h"
#include "player/melodies.h"
#include "player/melody_resource.h"
#include "script/script_text.h"
#include "support/guarded_test_main.h"
#include "support/window_fixture.h"
#include "window/toolkit/list_box.h"
#include "window/toolkit/number_stepper.h"
#include "window/toolkit/radio_group.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>

using namespace sonvirel;
using namespace sonvirel::test;

namespace {

const QStringList instrument = InstrumentEntries();

QStringList note(int n, int ms) {
  return {NoteOnEntry(n), QString("sleep %1").arg(ms), NoteOffEntry(n)};
}

QStringList sweep() {
  QStringList offs;
  for (int n = 36; n <= 96; ++n)
    offs << NoteOffEntry(n);
  return offs;
}

// The notes of the digits tune, 61 + digit.
QStringList digitsTune(int tones) {
  const QString digits = "31415926535897932384626433832795028841971693993751";
  QStringList log;
  for (int i = 0; i < tones; ++i)
    log << note(61 + digits[i].digitValue(), 200);
  return log;
}

} // namespace

class PlayerTest : public QObject {
  Q_OBJECT

private:
  // Each case has scripts of its own.
  std::unique_ptr<QTemporaryDir> scripts;

  // Script n of the melody list (1..5); CR LF between lines, none after the last.
  void writeScript(int n, const QStringList& lines) {
    QFile file(scripts->filePath(QString("MELO%1").arg(n)));
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(lines.join("\r\n").toLatin1());
  }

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
    scripts = std::make_unique<QTemporaryDir>();
    QVERIFY(scripts->isValid());
    writeScript(1, {"1V60", "3H60,64,67", "N148", "1V62", "N048", "1H64"});
  }

  void aMelodyPlaysToItsEndWithNoSweep() {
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
    // Played again: the lines are replaced, not extended, and the log is the same.
    f.click(f.w().playStopButton());
    QCOMPARE(f.take().size(), 20);
  }

  // "Stop" at a point of a playback: the line in progress ends, then a melody silences
  // every key (the digits tune has nothing to silence). A click posted before the first
  // line (no wait) is still queued when the playback pumps: one line plays.
  void aStopEndsThePlaybackAfterTheLineInProgress_data() {
    QTest::addColumn<int>("entry");
    QTest::addColumn<int>("stopDuringWait"); // 0: posted before the playback starts
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<bool>("onlyTheEnd"); // compare the log's last entries only
    QTest::newRow("while a chord sounds")
        << 0 << 2
        << instrument + note(60, 720) +
               QStringList({NoteOnEntry(60), NoteOnEntry(64), NoteOnEntry(67), "sleep 360",
                            NoteOffEntry(60), NoteOffEntry(64), NoteOffEntry(67)}) +
               sweep()
        << false;
    QTest::newRow("during the last line")
        << 0 << 4 << QStringList({"sleep 360", NoteOffEntry(64)}) + sweep() << true;
    QTest::newRow("two quick clicks") << 0 << 0 << instrument + note(60, 720) + sweep() << false;
    QTest::newRow("digits tune") << 5 << 4 << instrument + digitsTune(4) << false;
    QTest::newRow("two quick clicks, digits tune") << 5 << 0 << instrument + digitsTune(1) << false;
  }
  void aStopEndsThePlaybackAfterTheLineInProgress() {
    QFETCH(int, entry);
    QFETCH(int, stopDuringWait);
    QFETCH(QStringList, expected);
    QFETCH(bool, onlyTheEnd);
    WindowFixture f(scripts->path());
    start(f, entry);
    if (stopDuringWait > 0)
      f.waits.duringWait(stopDuringWait, [&] { f.postClick(f.w().playStopButton()); });
    else
      f.postClick(f.w().playStopButton());
    f.click(f.w().playStopButton());
    const QStringList log = f.take();
    QCOMPARE(onlyTheEnd ? log.mid(log.size() - expected.size()) : log, expected);
    expectIdle(f);
  }

  void theDigitsTunePlaysFiftyTonesWithoutASweep() {
    WindowFixture f(scripts->path());
    start(f, 5);
    f.click(f.w().playStopButton());
    const QStringList log = f.take();
    QCOMPARE(log, instrument + digitsTune(50));
    const auto start = instrument.size();
    QCOMPARE(log.mid(start, 3), note(64, 200));          // "3": 330 Hz
    QCOMPARE(log.mid(start + 32 * 3, 3), note(61, 200)); // the 33rd digit, the only "0"
    expectIdle(f);
  }

  void aShorterToneLengthHoldsForOnePlaybackOnly() {
    writeScript(2, {"T-", "1V60", "T-", "1H60"});
    WindowFixture f(scripts->path());
    start(f, 1);
    f.click(f.w().playStopButton());
    QCOMPARE(f.take(), instrument + note(60, 640) + note(60, 280));
    f.click(f.w().playStopButton());
    QCOMPARE(f.take(), instrument + note(60, 640) + note(60, 280));
    // A new tone length is read at the next start, not during a playback.
    f.waits.duringWait(f.waits.waitCount() + 1,
                       [&] { f.w().toneLengthStepper()->setPosition(1000); });
    f.click(f.w().playStopButton());
    QCOMPARE(f.take(), instrument + note(60, 640) + note(60, 280));
    f.click(f.w().playStopButton());
    QCOMPARE(f.take(), instrument + note(60, 920) + note(60, 420));
  }

  void aKeyAndAnInstrumentDuringAPlayback() {
    writeScript(3, {"1V60", "1V62"});
    WindowFixture f(scripts->path());
    start(f, 2);
    f.waits.duringWait(1, [&] {
      f.postClick(f.w().instrumentGroup()->button(1)); // "Orgel"
      f.postKeyPress(72);
    });
    f.click(f.w().playStopButton());
    const QStringList orgel = InstrumentEntries(0x30);
    QCOMPARE(f.take(), instrument + QStringList({NoteOnEntry(60), "sleep 720", NoteOffEntry(60)}) +
                           orgel + orgel + note(72, 800) + note(62, 720));
    expectIdle(f);
  }

  void aPlaybackStartedAfterAStopRunsNested() {
    writeScript(4, {"1V65", "1V67"});
    WindowFixture f(scripts->path());
    start(f, 3);
    f.waits.duringWait(1, [&] {
      f.postClick(f.w().playStopButton()); // stop request
      f.postClick(f.w().playStopButton()); // a new playback, inside the running one
    });
    f.click(f.w().playStopButton());
    QCOMPARE(f.take(), instrument + QStringList({NoteOnEntry(65), "sleep 720", NoteOffEntry(65)}) +
                           instrument + note(65, 720) + note(67, 720) + sweep());
    expectIdle(f);
  }

  // Unlike a close request, a termination signal stops the melody after its line.
  void aTerminationSignalStopsThePlaybackAndQuits() {
    WindowFixture f(scripts->path());
    start(f, 0);
    const TerminationSignals termination([&] {
      f.core->stopMelody();
      application::requestQuit();
    });
    f.waits.duringWait(1, [] { std::raise(SIGTERM); });
    f.click(f.w().playStopButton());
    QCOMPARE(f.take(), instrument + note(60, 720) + sweep());
    QVERIFY(application::quitRequested());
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

  void noSelectionChangesNothing() {
    WindowFixture f(scripts->path());
    start(f, -1);
    f.click(f.w().playStopButton());
    QCOMPARE(f.take(), QStringList());
    expectIdle(f);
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

  // A failed playback ends as a stopped one, then reports.
  void failuresEndThePlaybackAsAStop_data() {
    QTest::addColumn<QStringList>("script");
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QString>("error");
    QTest::newRow("number") << QStringList{"N160", "1V60", "1V6a0"}
                            << QStringList({NoteOnEntry(60)}) + note(60, 720)
                            << "'6a0' is not a valid integer value";
    QTest::newRow("note out of range") << QStringList{"1V60", "2V64,97"} << note(60, 720)
                                       << "Note 97 is outside the keyboard's range 36 to 96";
    QTest::newRow("no lines") << QStringList{} << QStringList() << "List index out of bounds (0)";
  }
  void failuresEndThePlaybackAsAStop() {
    QFETCH(QStringList, script);
    QFETCH(QStringList, before);
    QFETCH(QString, error);
    writeScript(5, script);
    WindowFixture f(scripts->path());
    start(f, 4);
    f.click(f.w().playStopButton());
    QCOMPARE(f.take(), instrument + before + sweep() + QStringList({"error " + error}));
    expectIdle(f);
  }

  void aMissingScriptFailsBeforeAnythingSounds() {
    WindowFixture f(scripts->path());
    start(f, 0);
    f.click(f.w().playStopButton());
    f.chooseMelody(4);
    f.take();
    f.click(f.w().playStopButton());
    QCOMPARE(f.take(), sweep() + QStringList({"error Resource melo5 not found"}));
    expectIdle(f);
    // The next click plays as usual.
    writeScript(5, {"1V60"});
    f.click(f.w().playStopButton());
    QCOMPARE(f.take(), instrument + note(60, 720));
  }

  void aDurationOfZeroOrLessSkipsTheWait() {
    writeScript(5, {"T-", "T-", "T-", "T-", "T-", "1V60", "T-", "1V62"});
    WindowFixture f(scripts->path());
    start(f, 4);
    f.w().toneLengthStepper()->setPosition(400);
    f.click(f.w().playStopButton());
    QCOMPARE(f.take(), instrument + QStringList({NoteOnEntry(60), NoteOffEntry(60), NoteOnEntry(62),
                                                 NoteOffEntry(62)}));
    expectIdle(f);
  }

  void theBuiltInScriptsArePlayedByName() {
    for (const Melody& melody : Melodies) {
      if (melody.script.empty())
        continue;
      const QByteArray script = melodyResource({}, QString::fromUtf8(melody.script.data()));
      QVERIFY(splitScriptLines(std::string_view(script.constData(), script.size())).size() > 20);
    }
  }
};

GUARDED_TEST_MAIN(PlayerTest)

#include "test_player.moc"
