// Play-along ("Mitspielen") as the core runs it: whole ordered logs of what sounds,
// what is shown and how long the program waits for the pupil, the keys the pupil
// presses arriving during the waits for input, as they would.
#include "midi_file_writer.h"
#include "platform/application.h"
#include "player/melody_file.h"
#include "support/core_fixture.h"
#include "support/guarded_test_main.h"
#include "support/melody_file_fixtures.h"
#include "support/test_files.h"

#include <QTest>
#include <set>

using namespace sonvirel;
using namespace sonvirel::test;

namespace {

const QStringList instrument = InstrumentEntries();

// A key as a melody sounds it: lit, with no head on the staff.
QStringList key(int n) { return ShownNoteOn(n, false); }
QStringList up(int n) { return ShownNoteOff(n, false); }

// Every key let go, at a stop. Once asked to stop the playback no longer counts as
// playing, so the staff shows them too; the end of the program leaves it playing until
// it is over.
QStringList sweep(bool staff) {
  QStringList offs;
  for (int n = 36; n <= 96; ++n)
    offs << ShownNoteOff(n, staff);
  return offs;
}

struct Press {
  int afterMs;
  int note;
};

// The keys marked for the pupil, as the display was last told, lowest first.
QStringList marked(const CallLog& log) {
  std::set<int> keys;
  for (const QString& entry : log.entries) {
    const QStringList words = entry.split(' ');
    if (words.size() == 3 && words[0] == "next") {
      if (words[2] == "on")
        keys.insert(words[1].toInt());
      else
        keys.erase(words[1].toInt());
    }
  }
  QStringList out;
  for (int key : keys)
    out << QString::number(key);
  return out;
}

} // namespace

Q_DECLARE_METATYPE(std::vector<Press>)

class CorePlayAlongTest : public QObject {
  Q_OBJECT

  std::unique_ptr<TestFiles> scripts;

  // A started core with the first melody chosen and play-along on.
  static void start(CoreFixture& f) {
    f.start();
    f.core->chooseMelody(0);
    QVERIFY(!f.core->practice());
    f.core->setPractice(true);
    QVERIFY(f.core->practice());
  }

private slots:
  void init() {
    application::forgetQuitRequest();
    scripts = std::make_unique<TestFiles>();
    // E4 held over a left-hand C3, then C4, then the chord E4 G4; base length 720.
    scripts->writeScript(1, {"N164", "1448", "N064", "1460", "2V67,64"});
  }
  void cleanup() { application::forgetQuitRequest(); }

  // A wrong key sounds and does not advance; the right one does, and the left hand
  // plays on from it at its times; the chord waits for both keys. At the end, the
  // result: two of three at the first try, from the first key to the last note.
  void thePupilLeadsAndTheAccompanimentFollows() {
    CoreFixture f(scripts->path());
    start(f);
    QStringList seen;
    const auto look = [&] { seen << marked(f.log).join(","); };
    f.waits.duringAwait(1, 100, [&] {
      look();
      f.core->playKey(65); // wrong
      look();
    });
    f.waits.duringAwait(2, 50, [&] { f.core->playKey(64); });
    f.waits.duringAwait(4, 20, [&] {
      look();
      f.core->playKey(60);
    });
    f.waits.duringAwait(5, 100, [&] {
      look();
      f.core->playKey(67);
      look();
    });
    f.waits.duringAwait(6, 200, [&] { f.core->playKey(64); });
    f.playOrStop();
    const QStringList expected =
        QStringList{"playing on"} + instrument + QStringList{"next 64 on", "await"} // at E4 with C3
        + instrument + key(65) + QStringList{"await 800"}                           // wrong: sounds
        + instrument + key(64) + QStringList{"next 64 off", "next 60 on"} + key(48) // right: C3
        + QStringList{"await 180"} + up(48) + QStringList{"await 570"} // its time from E4
        + instrument + key(60) +
        QStringList{"next 60 off", "next 67 on", "next 64 on", "await 550"} // then the chord
        + instrument + key(67) + QStringList{"await 450"}                   // half the chord
        + instrument + key(64) +
        QStringList{"next 67 off", "next 64 off", "await 250"}         // E4 again: all of it
        + up(65) + QStringList{"await 250"} + up(60)                   // 800 ms a click,
        + QStringList{"await 100"} + up(67) + QStringList{"await 200"} // from its last
        + up(64) +
        QStringList{"playing off",
                    QString::fromUtf8("result Richtig beim ersten Versuch: 2 von 3 · Zeit: 0:00")};
    QCOMPARE(f.take(), expected);
    QCOMPARE(seen, QStringList({"64", "64", "60", "64,67", "64,67"}));
    // The score: the tune, the wrong key, then where the tune stands: E4 played, C3 the
    // program's at the same onset, C4, the chord.
    QCOMPARE(f.display.scoreCalls,
             QStringList({"tune 5 notes", "wrong 65", "at 0", "at 0", "at 180", "at 360"}));
    QVERIFY(!f.core->playbackActive());
  }

  // The chord's keys count together when struck within half a second of each other;
  // struck on a MIDI keyboard and let go at once.
  void aChordNeedsAllItsKeysWithinItsWindow_data() {
    QTest::addColumn<std::vector<Press>>("presses");
    QTest::addColumn<bool>("played");
    QTest::newRow("both") << std::vector<Press>{{0, 67}, {10, 64}} << true;
    QTest::newRow("one twice") << std::vector<Press>{{0, 67}, {10, 67}} << false;
    QTest::newRow("too far apart") << std::vector<Press>{{0, 67}, {501, 64}} << false;
    QTest::newRow("the first again") << std::vector<Press>{{0, 67}, {501, 64}, {10, 67}} << true;
    QTest::newRow("a wrong key between") << std::vector<Press>{{0, 67}, {10, 65}, {10, 64}} << true;
  }
  void aChordNeedsAllItsKeysWithinItsWindow() {
    QFETCH(std::vector<Press>, presses);
    QFETCH(bool, played);
    scripts->writeScript(1, {"2V67,64"});
    CoreFixture f(scripts->path());
    f.input.ports = {"Stage piano"};
    QVERIFY(f.core->chooseInput("Stage piano"));
    start(f);
    int n = 1;
    for (const Press& p : presses)
      f.waits.duringAwait(n++, p.afterMs, [&f, note = p.note] {
        f.input.play({0x90, static_cast<std::uint8_t>(note), 90});
        f.input.play({0x80, static_cast<std::uint8_t>(note), 0});
      });
    QStringList waitedFor;
    f.waits.duringAwait(n, 0, [&] {
      waitedFor = marked(f.log);
      f.playOrStop();
    });
    f.playOrStop();
    const QStringList log = f.take();
    QCOMPARE(waitedFor, played ? QStringList() : QStringList({"64", "67"}));
    QCOMPARE(log.filter(QRegularExpression("^result ")).size(), played ? 1 : 0);
    QCOMPARE(marked(f.log), QStringList());
    QVERIFY(!f.core->playbackActive());
  }

  // "Stop" while the program waits: at once, every key off, no result; so does the end
  // of the program (a close of the window asks for it), which must not wait for the
  // pupil.
  void aStopOrAQuitEndsThePlayAlongAtOnce_data() {
    QTest::addColumn<bool>("quit");
    QTest::newRow("Stop") << false;
    QTest::newRow("quit") << true;
  }
  void aStopOrAQuitEndsThePlayAlongAtOnce() {
    QFETCH(bool, quit);
    CoreFixture f(scripts->path());
    start(f);
    f.waits.duringAwait(1, 100, [&] {
      if (quit)
        application::requestQuit();
      else
        f.playOrStop();
    });
    f.playOrStop();
    const QStringList expected = QStringList{"playing on"} + instrument +
                                 QStringList{"next 64 on", "await", "next 64 off"} + sweep(!quit) +
                                 QStringList{"playing off"};
    QCOMPARE(f.take(), expected);
    QCOMPARE(application::quitRequested(), quit);
    QVERIFY(!f.core->playbackActive());
  }

  // A MIDI keyboard's key reaches the waiting play-along from the input's thread, as
  // the computer keyboard's does, each sounding as it always does.
  void keysOfTheMidiAndTheComputerKeyboardAreWaitedFor() {
    scripts->writeScript(1, {"1460", "1462"});
    CoreFixture f(scripts->path());
    f.input.ports = {"Stage piano"};
    QVERIFY(f.core->chooseInput("Stage piano"));
    start(f);
    f.waits.duringAwait(1, 100, [&] { f.input.play({0x90, 60, 90}); });
    f.waits.duringAwait(2, 100, [&] { f.core->pressNote(62, NoteSounder::Velocity); });
    f.playOrStop();
    const QStringList expected =
        QStringList{"playing on"} + instrument +
        QStringList{"next 60 on",  "await",       "msg 90 3C 5A 00", "key 60 on",
                    "readout 262", "next 60 off", "next 62 on",      "await"} +
        instrument + key(62) +
        QStringList{"next 62 off", "playing off",
                    QString::fromUtf8("result Richtig beim ersten Versuch: 2 von 2 · Zeit: 0:00")};
    QCOMPARE(f.take(), expected);
    QVERIFY(!f.core->playbackActive());
  }

  // The accompaniment strikes a pitch again at the very moment it ends: at that moment
  // the end goes first, so the repetition sounds and its key lights again.
  void anAccompanimentPitchStruckAgainAsItEndsSounds() {
    const QString path = scripts->write(
        "again.mid", midiFile(1, MsTicks,
                              {MidiTrack().on(0, 0, 72).off(300, 0, 72).end(), MidiTrack()
                                                                                   .on(0, 0, 48)
                                                                                   .off(100, 0, 48)
                                                                                   .on(0, 0, 48)
                                                                                   .off(100, 0, 48)
                                                                                   .on(0, 0, 48)
                                                                                   .off(100, 0, 48)
                                                                                   .end()}));
    CoreFixture f;
    f.start();
    QCOMPARE(f.core->addMelody(openMelodyFile(path)), FirstOpened);
    f.core->setPractice(true);
    f.waits.duringAwait(1, 0, [&] { f.core->playKey(72); });
    f.take();
    f.playOrStop();
    const QStringList c3 = {"key 48 on", "readout 131", "msg 90 30 64 00"};
    const QStringList c3Ends = {"msg 80 30 7F 00", "key 48 off"};
    const QStringList expected =
        QStringList{"playing on"} + instrument + QStringList{"next 72 on", "await"} + instrument +
        key(72) + QStringList{"next 72 off"} + c3 + QStringList{"await 100"} + c3Ends + c3 +
        QStringList{"await 100"} + c3Ends + c3 + QStringList{"await 100"} + c3Ends +
        QStringList{"await 500"} + up(72) +
        QStringList{"playing off",
                    QString::fromUtf8("result Richtig beim ersten Versuch: 1 von 1 · Zeit: 0:00")};
    QCOMPARE(f.take(), expected);
  }

  // Off, "Melodie spielen" plays the melody as it always has.
  void offItPlaysAsBefore() {
    CoreFixture f(scripts->path());
    f.start();
    f.core->chooseMelody(0);
    f.take();
    f.playOrStop();
    const QStringList expected =
        QStringList{"playing on"} + instrument + key(64) + key(48) + QStringList{"sleep 180"} +
        up(48) + up(64) + key(60) + QStringList{"sleep 180"} + up(60) + key(67) + key(64) +
        QStringList{"sleep 720"} + up(67) + up(64) + QStringList{"playing off"};
    QCOMPARE(f.take(), expected);
  }
};

GUARDED_TEST_MAIN(CorePlayAlongTest)

#include "test_core_play_along.moc"
