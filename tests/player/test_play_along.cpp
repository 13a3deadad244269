// Play-along ("Mitspielen"): which notes are the pupil's, and whole ordered logs of what
// sounds while the program waits for the pupil, the keys the pupil presses arriving
// during the waits for input, as they would.
#include "notation/pupil_part.h"
#include "platform/application.h"
#include "player/melody_resource.h"
#include "player/script_tune.h"
#include "script/script_text.h"
#include "support/window_fixture.h"
#include "window/toolkit/popup_menu.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace sonvirel;
using namespace sonvirel::test;

namespace {

const QStringList instrument = InstrumentEntries();

QStringList sweep() {
  QStringList offs;
  for (int n = 36; n <= 96; ++n)
    offs << NoteOffEntry(n);
  return offs;
}

struct Press {
  int afterMs;
  int note;
};

} // namespace

Q_DECLARE_METATYPE(Tune)
Q_DECLARE_METATYPE(std::vector<bool>)
Q_DECLARE_METATYPE(std::vector<Press>)

class PlayAlongTest : public QObject {
  Q_OBJECT

  std::unique_ptr<QTemporaryDir> scripts;

  // Script n of the melody list (1..5).
  void writeScript(int n, const QStringList& lines) {
    QFile file(scripts->filePath(QString("MELO%1").arg(n)));
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(lines.join("\r\n").toLatin1());
  }

  // An activated window with the first melody chosen and "Mitspielen" on.
  void start(WindowFixture& f) {
    f.activate();
    f.chooseMelody(0);
    QAction* item = f.w().popupMenu()->item("playAlong")->action;
    QVERIFY(item->isCheckable() && !item->isChecked());
    item->trigger();
    QVERIFY(f.core->practice());
    f.take();
  }

  static QStringList marked(WindowFixture& f) {
    QStringList keys;
    for (int n = LowestNote; n <= HighestNote; ++n)
      if (f.w().key(n)->nextMarked())
        keys << QString::number(n);
    return keys;
  }

  static void expectIdle(WindowFixture& f) {
    QVERIFY(!f.core->playbackActive());
    QCOMPARE(f.w().playStopButton()->text(), QString("Melodie spielen"));
    QCOMPARE(marked(f), QStringList());
  }

private slots:
  void init() {
    application::forgetQuitRequest();
    scripts = std::make_unique<QTemporaryDir>();
    QVERIFY(scripts->isValid());
    // E4 held over a left-hand C3, then C4, then the chord E4 G4; base length 720.
    writeScript(1, {"N164", "1448", "N064", "1460", "2V67,64"});
  }
  void cleanup() { application::forgetQuitRequest(); }

  // The opening bars of "Für Elise" as the built-in script has them: the right hand
  // is the pupil's, the left-hand arpeggios (all below middle C) the program's, even
  // where they start with a held melody note.
  void fuerEliseOpeningSplitsTheHands_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("note");
    QTest::addColumn<double>("startMs");
    QTest::addColumn<bool>("pupil");
    const struct {
      int note;
      double start;
      bool pupil;
    } opening[] = {
        {76, 0, true},     {75, 180, true},   {76, 360, true},   {75, 540, true},
        {76, 720, true},   {71, 900, true},   {74, 1080, true},  {72, 1260, true},
        {69, 1440, true},  {45, 1440, false}, {52, 1620, false}, {57, 1800, false},
        {60, 1980, true},  {64, 2160, true},  {69, 2340, true},  {71, 2520, true},
        {40, 2520, false}, {52, 2700, false}, {56, 2880, false}, {64, 3060, true},
        {68, 3240, true},  {71, 3420, true},  {72, 3600, true},  {45, 3600, false},
    };
    for (int i = 0; i < static_cast<int>(std::size(opening)); ++i)
      QTest::addRow("%d: %d", i, opening[i].note)
          << i << opening[i].note << opening[i].start << opening[i].pupil;
  }
  void fuerEliseOpeningSplitsTheHands() {
    QFETCH(int, index);
    QFETCH(int, note);
    QFETCH(double, startMs);
    QFETCH(bool, pupil);
    const QByteArray script = melodyResource({}, "melo3");
    const Tune tune =
        scriptTune(splitScriptLines(std::string_view(script.constData(), script.size())), 720);
    const std::vector<bool> pupils = pupilNotes(tune);
    const TuneNote& n = tune.notes.at(static_cast<std::size_t>(index));
    QCOMPARE(int(n.note), note);
    QCOMPARE(n.startMs, startMs);
    QCOMPARE(bool(pupils.at(static_cast<std::size_t>(index))), pupil);
  }

  // The rule beyond scripts: several voices, one voice below middle C, none.
  void pupilNotesByVoiceAndSplit_data() {
    QTest::addColumn<Tune>("tune");
    QTest::addColumn<std::vector<bool>>("pupil");
    QTest::newRow("one voice: at or above middle C")
        << Tune{{}, {{0, 100, 72, 100, 0}, {0, 100, 59, 100, 0}, {100, 100, 60, 100, 0}}}
        << std::vector<bool>{true, false, true};
    QTest::newRow("several voices: the highest on average, below middle C too")
        << Tune{{},
                {{0, 100, 65, 100, 1},
                 {0, 100, 62, 100, 2},
                 {100, 100, 55, 100, 1},
                 {100, 100, 50, 100, 2},
                 {200, 100, 66, 100, 2}}}
        << std::vector<bool>{true, false, true, false, false};
    QTest::newRow("one voice below middle C: all of it")
        << Tune{{}, {{0, 100, 48, 100, 3}, {100, 100, 43, 100, 3}}}
        << std::vector<bool>{true, true};
    QTest::newRow("no notes") << Tune{} << std::vector<bool>{};
  }
  void pupilNotesByVoiceAndSplit() {
    QFETCH(Tune, tune);
    QFETCH(std::vector<bool>, pupil);
    QCOMPARE(pupilNotes(tune), pupil);
  }

  // A wrong key sounds and does not advance; the right one does, and the left hand
  // plays on from it at its times; the chord waits for both keys. At the end, the
  // result: two of three at the first try, from the first key to the last note.
  void thePupilLeadsAndTheAccompanimentFollows() {
    WindowFixture f(scripts->path());
    start(f);
    QStringList seen;
    const auto look = [&] { seen << marked(f).join(","); };
    f.waits.duringAwait(1, 100, [&] {
      look();
      f.pressKey(65); // wrong
      look();
    });
    f.waits.duringAwait(2, 50, [&] { f.pressKey(64); });
    f.waits.duringAwait(4, 20, [&] {
      look();
      f.pressKey(60);
    });
    f.waits.duringAwait(5, 100, [&] {
      look();
      f.pressKey(67);
      look();
    });
    f.waits.duringAwait(6, 200, [&] { f.pressKey(64); });
    f.click(f.w().playStopButton());
    const QStringList expected =
        instrument + QStringList{"await"}                              // at E4 with C3
        + instrument + QStringList{NoteOnEntry(65), "await 800"}       // wrong: sounds
        + instrument + QStringList{NoteOnEntry(64), NoteOnEntry(48)}   // right: C3 with it
        + QStringList{"await 180", NoteOffEntry(48), "await 570"}      // its time from E4
        + instrument + QStringList{NoteOnEntry(60), "await 550"}       //
        + instrument + QStringList{NoteOnEntry(67), "await 450"}       // half the chord
        + instrument + QStringList{NoteOnEntry(64), "await 250"}       // E4 again: all of it
        + QStringList{NoteOffEntry(65), "await 250", NoteOffEntry(60)} // 800 ms a click,
        +
        QStringList{"await 100", NoteOffEntry(67), "await 200", NoteOffEntry(64)}; // from its last
    QCOMPARE(f.take(), expected);
    QCOMPARE(seen, QStringList({"64", "64", "60", "64,67", "64,67"}));
    expectIdle(f);
    QCOMPARE(f.w().frequencyReadout()->text(),
             QString::fromUtf8("Richtig beim ersten Versuch: 2 von 3 · Zeit: 0:00"));
  }

  // The chord's keys count together when struck within half a second of each other;
  // struck on a MIDI keyboard and let go at once, so that the keys show only the mark.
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
    writeScript(1, {"2V67,64"});
    WindowFixture f(scripts->path());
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
      waitedFor = marked(f);
      f.click(f.w().playStopButton());
    });
    f.click(f.w().playStopButton());
    QCOMPARE(waitedFor, played ? QStringList() : QStringList({"64", "67"}));
    QCOMPARE(f.w().frequencyReadout()->text().startsWith("Richtig"), played);
    expectIdle(f);
  }

  // "Stop" while the program waits: at once, every key off, no result; so does closing
  // the window, which must not wait for the pupil.
  void aStopOrACloseEndsThePlayAlongAtOnce_data() {
    QTest::addColumn<bool>("close");
    QTest::newRow("Stop") << false;
    QTest::newRow("close") << true;
  }
  void aStopOrACloseEndsThePlayAlongAtOnce() {
    QFETCH(bool, close);
    WindowFixture f(scripts->path());
    start(f);
    f.waits.duringAwait(1, 100, [&] {
      if (close)
        f.window->close();
      else
        f.click(f.w().playStopButton());
    });
    f.click(f.w().playStopButton());
    const QStringList expected = instrument + QStringList{"await"} + sweep();
    QCOMPARE(f.take(), expected);
    expectIdle(f);
    QCOMPARE(f.w().frequencyReadout()->text(), QString("264 Hz"));
    QCOMPARE(application::quitRequested(), close);
  }

  // A MIDI keyboard's key reaches the waiting play-along from the input's thread, as
  // the computer keyboard's does, each sounding as it always does.
  void keysOfTheMidiAndTheComputerKeyboardAreWaitedFor() {
    writeScript(1, {"1460", "1462"});
    WindowFixture f(scripts->path());
    f.input.ports = {"Stage piano"};
    QVERIFY(f.core->chooseInput("Stage piano"));
    start(f);
    f.waits.duringAwait(1, 100, [&] { f.input.play({0x90, 60, 90}); });
    f.waits.duringAwait(2, 100, [&] {
      QTest::keyPress(f.window.get(), Qt::Key_W); // D4 of the upper row
    });
    f.click(f.w().playStopButton());
    const QStringList expected = instrument + QStringList{"await", "msg 90 3C 5A 00", "await"} +
                                 instrument + QStringList{NoteOnEntry(62)};
    QCOMPARE(f.take(), expected);
    expectIdle(f);
    QCOMPARE(f.w().frequencyReadout()->text(),
             QString::fromUtf8("Richtig beim ersten Versuch: 2 von 2 · Zeit: 0:00"));
  }

  // Off, "Melodie spielen" plays the melody as it always has.
  void offItPlaysAsBefore() {
    WindowFixture f(scripts->path());
    f.activate();
    f.chooseMelody(0);
    f.take();
    f.click(f.w().playStopButton());
    const QStringList expected =
        instrument + QStringList{NoteOnEntry(64),  NoteOnEntry(48), "sleep 180", NoteOffEntry(48),
                                 NoteOffEntry(64), NoteOnEntry(60), "sleep 180", NoteOffEntry(60),
                                 NoteOnEntry(67),  NoteOnEntry(64), "sleep 720", NoteOffEntry(67),
                                 NoteOffEntry(64)};
    QCOMPARE(f.take(), expected);
  }
};

QTEST_MAIN(PlayAlongTest)
#include "test_play_along.moc"
