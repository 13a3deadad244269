// "Melodie spielen" and "Stop" as the core takes them: whole ordered logs of notes,
// waits, what is shown and errors, with the calls made while a note is held arriving at
// the next message pump, as a click would.
#include "platform/application.h"
#include "platform/termination_signals.h"
#include "support/core_fixture.h"
#include "support/guarded_test_main.h"
#include "support/test_files.h"

#include <QTest>
#include <csignal>

using namespace sonvirel;
using namespace sonvirel::test;

namespace {

const QStringList instrument = InstrumentEntries();
const QString playing = "playing on", idle = "playing off";

// A melody's notes light their keys but draw no heads on the staff.
QStringList on(int n) { return ShownNoteOn(n, false); }
QStringList off(int n) { return ShownNoteOff(n, false); }
QStringList note(int n, int ms) {
  return on(n) + QStringList{QString("sleep %1").arg(ms)} + off(n);
}

// Once asked to stop, or failed, a melody no longer counts as playing: what it still
// sounds shows on the staff too, as a key does.
QStringList stopped(int n, int ms) {
  return ShownNoteOn(n) + QStringList{QString("sleep %1").arg(ms)} + ShownNoteOff(n);
}

// The end of a stopped melody: every key of the keyboard let go.
QStringList sweep() {
  QStringList offs;
  for (int n = 36; n <= 96; ++n)
    offs << ShownNoteOff(n);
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

// The first script, played to its end.
QStringList firstScript() {
  return QStringList{playing} + instrument + note(60, 720) + on(60) + on(64) + on(67) +
         QStringList{"sleep 360"} + off(60) + off(64) + off(67) + on(48) + note(62, 720) + off(48) +
         note(64, 360) + QStringList{idle};
}

} // namespace

class CorePlayerTest : public QObject {
  Q_OBJECT

private:
  // Each case has scripts of its own.
  std::unique_ptr<TestFiles> scripts;

  // A started core with entry `entry` of the melody list chosen.
  static void start(CoreFixture& f, int entry) {
    f.start();
    f.core->chooseMelody(entry);
  }

private slots:
  void init() {
    application::forgetQuitRequest();
    scripts = std::make_unique<TestFiles>();
    scripts->writeScript(1, {"1V60", "3H60,64,67", "N148", "1V62", "N048", "1H64"});
  }

  void aMelodyPlaysToItsEndWithNoSweep() {
    CoreFixture f(scripts->path());
    start(f, 0);
    bool activeDuring = false;
    f.waits.duringWait(1, [&] { activeDuring = f.core->playbackActive(); });
    f.playOrStop();
    QCOMPARE(f.take(), firstScript());
    QVERIFY(activeDuring);
    QVERIFY(!f.core->playbackActive());
    // Played again: the lines are replaced, not extended, and the log is the same.
    f.playOrStop();
    QCOMPARE(f.take(), firstScript());
  }

  // "Stop" at a point of a playback: the line in progress ends, then a melody silences
  // every key (the digits tune has nothing to silence). A stop posted before the first
  // line (no wait) is still queued when the playback pumps: one line plays.
  void aStopEndsThePlaybackAfterTheLineInProgress_data() {
    QTest::addColumn<int>("entry");
    QTest::addColumn<int>("stopDuringWait"); // 0: posted before the playback starts
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<bool>("onlyTheEnd"); // compare the log's last entries only
    QTest::newRow("while a chord sounds")
        << 0 << 2
        << QStringList{playing} + instrument + note(60, 720) + on(60) + on(64) + on(67) +
               QStringList{"sleep 360"} + off(60) + ShownNoteOff(64) + ShownNoteOff(67) + sweep() +
               QStringList{idle}
        << false;
    QTest::newRow("during the last line")
        << 0 << 4 << QStringList{"sleep 360"} + off(64) + sweep() + QStringList{idle} << true;
    QTest::newRow("two quick clicks")
        << 0 << 0
        << QStringList{playing} + instrument + stopped(60, 720) + sweep() + QStringList{idle}
        << false;
    QTest::newRow("digits tune") << 5 << 4
                                 << QStringList{playing} + instrument + digitsTune(4) +
                                        QStringList{idle}
                                 << false;
    QTest::newRow("two quick clicks, digits tune")
        << 5 << 0 << QStringList{playing} + instrument + stopped(64, 200) + QStringList{idle}
        << false;
  }
  void aStopEndsThePlaybackAfterTheLineInProgress() {
    QFETCH(int, entry);
    QFETCH(int, stopDuringWait);
    QFETCH(QStringList, expected);
    QFETCH(bool, onlyTheEnd);
    CoreFixture f(scripts->path());
    start(f, entry);
    f.take();
    if (stopDuringWait > 0)
      f.waits.duringWait(stopDuringWait, [&] { f.post([&] { f.core->playOrStopMelody(); }); });
    else
      f.post([&] { f.core->playOrStopMelody(); });
    f.playOrStop();
    const QStringList log = f.take();
    QCOMPARE(onlyTheEnd ? log.mid(log.size() - expected.size()) : log, expected);
    QVERIFY(!f.core->playbackActive());
  }

  void theDigitsTunePlaysFiftyTonesWithoutASweep() {
    CoreFixture f(scripts->path());
    start(f, 5);
    f.playOrStop();
    const QStringList log = f.take();
    QCOMPARE(log, QStringList{playing} + instrument + digitsTune(50) + QStringList{idle});
    const auto start = 1 + instrument.size();
    const auto tone = note(64, 200).size();
    QCOMPARE(log.mid(start, tone), note(64, 200));             // "3": 330 Hz
    QCOMPARE(log.mid(start + 32 * tone, tone), note(61, 200)); // the 33rd digit, the only "0"
    QVERIFY(!f.core->playbackActive());
  }

  void aShorterToneLengthHoldsForOnePlaybackOnly() {
    scripts->writeScript(2, {"T-", "1V60", "T-", "1H60"});
    CoreFixture f(scripts->path());
    start(f, 1);
    const QStringList first =
        QStringList{playing} + instrument + note(60, 640) + note(60, 280) + QStringList{idle};
    f.playOrStop();
    QCOMPARE(f.take(), first);
    f.playOrStop();
    QCOMPARE(f.take(), first);
    // A new tone length is read at the next start, not during a playback.
    f.waits.duringWait(f.waits.waitCount() + 1, [&] { f.core->chooseToneLength(1000); });
    f.playOrStop();
    QCOMPARE(f.take(), first);
    f.playOrStop();
    QCOMPARE(f.take(),
             QStringList{playing} + instrument + note(60, 920) + note(60, 420) + QStringList{idle});
  }

  void aKeyAndAnInstrumentDuringAPlayback() {
    scripts->writeScript(3, {"1V60", "1V62"});
    CoreFixture f(scripts->path());
    start(f, 2);
    f.take();
    f.waits.duringWait(1, [&] {
      f.post([&] { f.core->chooseInstrument(1); }); // "Orgel"
      f.post([&] { f.core->playKey(72); });
    });
    f.playOrStop();
    const QStringList orgel = InstrumentEntries(0x30);
    QCOMPARE(f.take(), QStringList{playing} + instrument + on(60) + QStringList{"sleep 720"} +
                           off(60) + orgel + orgel + note(72, 800) + note(62, 720) +
                           QStringList{idle});
    QVERIFY(!f.core->playbackActive());
  }

  void aPlaybackStartedAfterAStopRunsNested() {
    scripts->writeScript(4, {"1V65", "1V67"});
    CoreFixture f(scripts->path());
    start(f, 3);
    f.take();
    f.waits.duringWait(1, [&] {
      f.post([&] { f.core->playOrStopMelody(); }); // stop request
      f.post([&] { f.core->playOrStopMelody(); }); // a new playback, inside the running one
    });
    f.playOrStop();
    QCOMPARE(f.take(), QStringList{playing} + instrument + on(65) + QStringList{"sleep 720"} +
                           off(65) + QStringList{playing} + instrument + note(65, 720) +
                           note(67, 720) + QStringList{idle} + sweep() + QStringList{idle});
    QVERIFY(!f.core->playbackActive());
  }

  // Unlike a close request, a termination signal stops the melody after its line.
  void aTerminationSignalStopsThePlaybackAndQuits() {
    CoreFixture f(scripts->path());
    start(f, 0);
    f.take();
    const TerminationSignals termination([&] {
      f.core->stopMelody();
      application::requestQuit();
    });
    f.waits.duringWait(1, [] { std::raise(SIGTERM); });
    f.playOrStop();
    QCOMPARE(f.take(),
             QStringList{playing} + instrument + note(60, 720) + sweep() + QStringList{idle});
    QVERIFY(application::quitRequested());
    QVERIFY(!f.core->playbackActive());
  }

  void noSelectionChangesNothing() {
    CoreFixture f(scripts->path());
    start(f, -1);
    f.take();
    f.playOrStop();
    QCOMPARE(f.take(), QStringList());
    QVERIFY(!f.core->playbackActive());
  }

  // A failed playback ends as a stopped one, then reports.
  void failuresEndThePlaybackAsAStop_data() {
    QTest::addColumn<QStringList>("script");
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QString>("error");
    QTest::newRow("number") << QStringList{"N160", "1V60", "1V6a0"} << on(60) + note(60, 720)
                            << "'6a0' is not a valid integer value";
    QTest::newRow("note out of range") << QStringList{"1V60", "2V64,97"} << note(60, 720)
                                       << "Note 97 is outside the keyboard's range 36 to 96";
    QTest::newRow("no lines") << QStringList{} << QStringList() << "List index out of bounds (0)";
  }
  void failuresEndThePlaybackAsAStop() {
    QFETCH(QStringList, script);
    QFETCH(QStringList, before);
    QFETCH(QString, error);
    scripts->writeScript(5, script);
    CoreFixture f(scripts->path());
    start(f, 4);
    f.take();
    f.playOrStop();
    QCOMPARE(f.take(), QStringList{playing} + instrument + before + sweep() +
                           QStringList({idle, "error " + error}));
    QVERIFY(!f.core->playbackActive());
  }

  void aMissingScriptFailsBeforeAnythingSounds() {
    CoreFixture f(scripts->path());
    start(f, 0);
    f.playOrStop();
    f.core->chooseMelody(4);
    f.take();
    f.playOrStop();
    QCOMPARE(f.take(), QStringList{playing} + sweep() +
                           QStringList({idle, "error Resource melo5 not found"}));
    QVERIFY(!f.core->playbackActive());
    // The next one plays as usual.
    scripts->writeScript(5, {"1V60"});
    f.playOrStop();
    QCOMPARE(f.take(), QStringList{playing} + instrument + note(60, 720) + QStringList{idle});
  }

  void aDurationOfZeroOrLessSkipsTheWait() {
    scripts->writeScript(5, {"T-", "T-", "T-", "T-", "T-", "1V60", "T-", "1V62"});
    CoreFixture f(scripts->path());
    start(f, 4);
    f.core->chooseToneLength(400);
    f.take();
    f.playOrStop();
    QCOMPARE(f.take(), QStringList{playing} + instrument + on(60) + off(60) + on(62) + off(62) +
                           QStringList{idle});
    QVERIFY(!f.core->playbackActive());
  }
};

GUARDED_TEST_MAIN(CorePlayerTest)

#include "test_core_player.moc"
