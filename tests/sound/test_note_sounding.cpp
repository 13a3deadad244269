// Notes, chords and tones: the ordered log of MIDI calls and waits, the visible
// feedback, and the nesting of input that arrives while a note is held.
#include "notation/black_keys.h"
#include "sound/note_display.h"
#include "sound/note_frequency.h"
#include "sound/note_sounder.h"
#include "sound/playback_state.h"
#include "support/guarded_test_main.h"
#include "support/window_fixture.h"
#include "window/toolkit/key_shape.h"
#include "window/toolkit/number_stepper.h"
#include "window/toolkit/picture_view.h"

#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace sonvirel;
using namespace sonvirel::test;

namespace {

const QStringList instrument = InstrumentEntries();

QString on(int note) { return NoteOnEntry(note); }
QString off(int note) { return NoteOffEntry(note); }

bool headIs(MainWindowProbe w, const StaffPoint& at, QRgb colour) {
  return w.staffView()->picture().pixel(at.x + 9, at.y + 9) == colour; // the middle of the head
}

QColor restColour(int note) { return isBlackKey(note) ? Qt::black : Qt::white; }

// The sounder alone, on an opened recording port; what it shows goes into the same log.
struct SounderAlone final : NoteDisplay {
  SounderAlone() {
    port.open("Recording synth");
    log.take();
  }
  void showKey(NoteNumber note, bool sounding) override {
    log.add(QString("key %1 %2").arg(note).arg(sounding ? "on" : "off"));
  }
  void showStaffHead(NoteNumber note, bool sounding) override {
    log.add(QString("head %1 %2").arg(note).arg(sounding ? "on" : "off"));
  }
  void showFrequency(std::int64_t hz) override { log.add(QString("readout %1").arg(hz)); }

  CallLog log;
  RecordingMidiOutputs midi{log};
  MidiPort port{midi};
  FakeWaits waits{log};
  PlaybackState playback;
  NoteSounder sounder{port, *this, waits, playback};
};

// A note-on shows, lets pending input run, then sends; a note-off sends, then shows.
QStringList shownOn(int note, bool heads = true) {
  QStringList log{QString("key %1 on").arg(note)};
  if (heads)
    log << QString("head %1 on").arg(note);
  return log << QString("readout %1").arg(noteToHz(static_cast<NoteNumber>(note))) << on(note);
}
QStringList shownOff(int note, bool heads = true) {
  QStringList log{off(note), QString("key %1 off").arg(note)};
  if (heads)
    log << QString("head %1 off").arg(note);
  return log;
}

} // namespace

class NoteSoundingTest : public QObject {
  Q_OBJECT

private slots:
  void noteToHzMatchesTheTableForEveryKey() {
    // Exact values rounded; the closest call to a tie is note 42 at 92.4986 Hz.
    const int expected[61] = {
        65,   69,   73,   78,   82,   87,   92,   98,   104,  110,  117,  123,  131, 139, 147, 156,
        165,  175,  185,  196,  208,  220,  233,  247,  262,  277,  294,  311,  330, 349, 370, 392,
        415,  440,  466,  494,  523,  554,  587,  622,  659,  698,  740,  784,  831, 880, 932, 988,
        1047, 1109, 1175, 1245, 1319, 1397, 1480, 1568, 1661, 1760, 1865, 1976, 2093};
    for (int note = 36; note <= 96; ++note)
      QCOMPARE(noteToHz(static_cast<NoteNumber>(note)), expected[note - 36]);
  }

  void hzToNoteMatchesTheTableForEveryWholeFrequency() {
    // The lowest whole frequency of each note from 37 up; 65 Hz starts note 36.
    const int firstHz[60] = {
        68,  72,  76,   81,   85,   90,   96,   101,  107,  114,  120,  128,  135,  143,  152,
        161, 170, 180,  191,  202,  214,  227,  240,  255,  270,  286,  303,  321,  340,  360,
        381, 404, 428,  453,  480,  509,  539,  571,  605,  641,  679,  719,  762,  807,  855,
        906, 960, 1017, 1078, 1142, 1210, 1281, 1358, 1438, 1524, 1614, 1710, 1812, 1920, 2034};
    int note = 36;
    for (int hz = 65; hz <= 2100; ++hz) {
      if (note < 96 && hz == firstHz[note - 36])
        ++note;
      QCOMPARE(int(hzToNote(hz)), note);
    }
    QCOMPARE(note, 96);
  }

  void aKeyPressSendsTheInstrumentThenHoldsTheNote() {
    WindowFixture f;
    f.activate();
    f.pressKey(60);
    QCOMPARE(f.take(), instrument + QStringList({on(60), "sleep 800", off(60)}));
    QCOMPARE(f.w().frequencyReadout()->text(), QString("262 Hz"));
  }

  void everyButtonSoundsAKey() {
    WindowFixture f;
    f.activate();
    for (Qt::MouseButton b : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton})
      f.pressKey(96, b);
    const QStringList one = instrument + QStringList({on(96), "sleep 800", off(96)});
    QCOMPARE(f.take(), one + one + one);
  }

  void tonAusgebenSoundsTheNearestNoteForOneSecond_data() {
    QTest::addColumn<int>("steps");
    QTest::addColumn<int>("note");
    QTest::addColumn<QString>("label");
    QTest::newRow("440 Hz") << 0 << 69 << "440 Hz";
    QTest::newRow("1000 Hz") << 560 << 83 << "988 Hz";
    QTest::newRow("65 Hz") << -375 << 36 << "65 Hz";
  }
  void tonAusgebenSoundsTheNearestNoteForOneSecond() {
    QFETCH(int, steps);
    QFETCH(int, note);
    QFETCH(QString, label);
    WindowFixture f;
    f.activate();
    f.w().frequencyStepper()->setPosition(440 + steps);
    f.take();
    f.click(f.w().toneButton());
    QCOMPARE(f.take(), instrument + QStringList({on(note), "sleep 1000", off(note)}));
    QCOMPARE(f.w().frequencyReadout()->text(), label);
  }

  void chordsSwitchOnAndOffInTheGivenOrder() {
    SounderAlone alone;
    const NoteNumber triad[] = {60, 64, 67};
    alone.sounder.playChord(triad, 720);
    QCOMPARE(alone.log.take(), shownOn(60) + shownOn(64) + shownOn(67) + QStringList{"sleep 720"} +
                                   shownOff(60) + shownOff(64) + shownOff(67));
    // A note listed twice: two ons and two offs.
    const NoteNumber twice[] = {62, 62};
    alone.sounder.playChord(twice, 100);
    QCOMPARE(alone.log.take(),
             shownOn(62) + shownOn(62) + QStringList{"sleep 100"} + shownOff(62) + shownOff(62));
    // While a playback runs, the staff shows nothing.
    alone.playback.begin();
    alone.sounder.playNote(48, 360);
    QCOMPARE(alone.log.take(), shownOn(48, false) + QStringList{"sleep 360"} + shownOff(48, false));
  }

  void soundingShowsOnKeysLabelAndStaff() {
    WindowFixture f;
    f.activate();
    MainWindowProbe w = f.w();
    const QImage rest = w.staffView()->picture();
    struct Seen {
      QColor key;
      QString label;
      bool bass, treble;
    };
    auto during = [&](int note) {
      Seen seen;
      f.waits.duringWait(f.waits.waitCount() + 1, [&] {
        seen.key = w.key(note)->brushColour();
        seen.label = w.frequencyReadout()->text();
        seen.bass =
            note <= 62 && headIs(w, w.staffView()->positions().bass[note - 36], qRgb(0, 0, 255));
        seen.treble = note >= 60 && note <= 86 &&
                      headIs(w, w.staffView()->positions().treble[note - 60], qRgb(0, 0, 255));
      });
      f.pressKey(note);
      return seen;
    };
    const Seen c = during(60);
    QCOMPARE(c.key, QColor(Qt::blue));
    QCOMPARE(c.label, QString("262 Hz"));
    QVERIFY(c.bass && c.treble);
    const Seen cis = during(61);
    QCOMPARE(cis.key, QColor(Qt::red));
    QVERIFY(cis.bass && cis.treble);
    const Seen d = during(62);
    QVERIFY(d.bass && d.treble);
    const Seen low = during(36);
    QCOMPARE(low.label, QString("65 Hz"));
    QVERIFY(low.bass && !low.treble);
    for (int note = 87; note <= 96; ++note)
      during(note);
    QCOMPARE(w.staffView()->picture(), rest); // 87..96 drew nothing; every head is black again
    QCOMPARE(w.frequencyReadout()->text(),
             QString("2093 Hz")); // the last note-on's, after its note-off
    for (int note = 36; note <= 96; ++note)
      QCOMPARE(w.key(note)->brushColour(), restColour(note));
  }

  void noHeadsWhileAPlaybackRuns() {
    QTemporaryDir scripts;
    QFile script(scripts.filePath("MELO1"));
    QVERIFY(script.open(QIODevice::WriteOnly) && script.write("1V60") == 4);
    script.close();
    WindowFixture f(scripts.path());
    f.activate();
    MainWindowProbe w = f.w();
    f.chooseMelody(0);
    const QImage rest = w.staffView()->picture();
    bool blueSeen = true;
    f.waits.duringWait(1, [&] {
      blueSeen = headIs(w, w.staffView()->positions().bass[60 - 36], qRgb(0, 0, 255));
    });
    f.click(w.playStopButton());
    QCOMPARE(f.waits.waitCount(), 1);
    QVERIFY(!blueSeen);
    QCOMPARE(w.staffView()->picture(), rest);
  }

  void pressesWaitingDuringANoteSoundLastFirst() {
    WindowFixture f;
    f.activate();
    MainWindowProbe w = f.w();
    f.take();
    QList<QColor> keysWhileDSounds;
    f.waits.duringWait(1, [&] {
      f.postKeyPress(62); // B
      f.postKeyPress(64); // C
      f.postKeyPress(65); // D
    });
    f.waits.duringWait(2, [&] {
      keysWhileDSounds = {w.key(60)->brushColour(), w.key(62)->brushColour(),
                          w.key(64)->brushColour(), w.key(65)->brushColour()};
    });
    f.pressKey(60); // A
    auto note = [](int n) { return instrument + QStringList({on(n)}); };
    QCOMPARE(f.take(), note(60) + QStringList({"sleep 800", off(60)}) + instrument + instrument +
                           note(65) +
                           QStringList({"sleep 800", off(65), on(64), "sleep 800", off(64), on(62),
                                        "sleep 800", off(62)}));
    QCOMPARE(keysWhileDSounds, QList<QColor>({Qt::white, Qt::blue, Qt::blue, Qt::blue}));
    QCOMPARE(w.frequencyReadout()->text(), QString("349 Hz"));
  }

  void aHandlerInsideNoteOnCompletesBeforeTheNoteStarts() {
    SounderAlone alone;
    // Waiting in the queue when the note-on pumps.
    QMetaObject::invokeMethod(
        qApp, [&] { alone.sounder.playNote(72, 800); }, Qt::QueuedConnection);
    const NoteNumber notes[] = {60, 67};
    alone.sounder.playChord(notes, 500);
    const QStringList nested = shownOn(72) + QStringList{"sleep 800"} + shownOff(72);
    QStringList expected = shownOn(60);
    expected.removeLast(); // the pump comes between showing 60 and sending it
    expected += nested + QStringList{on(60)} + shownOn(67) + QStringList{"sleep 500"} +
                shownOff(60) + shownOff(67);
    QCOMPARE(alone.log.take(), expected);
  }

  void keyHitsFollowTheBlackKeysOnTop_data() {
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<int>("note");
    QTest::newRow("black over white") << QPoint(20, 50) << 37;
    QTest::newRow("below the black keys") << QPoint(20, 120) << 36;
    QTest::newRow("top key") << QPoint(850, 100) << 96;
    QTest::newRow("middle C") << QPoint(345, 130) << 60;
    QTest::newRow("above the keys") << QPoint(100, 10) << 0;
    QTest::newRow("below the keys") << QPoint(100, 143) << 0;
    QTest::newRow("on a label") << QPoint(820, 8) << 0;
  }
  void keyHitsFollowTheBlackKeysOnTop() {
    QFETCH(QPoint, at);
    QFETCH(int, note);
    WindowFixture f;
    f.activate();
    f.pressOnPanel(at);
    const QStringList expected =
        note ? instrument + QStringList({on(note), "sleep 800", off(note)}) : QStringList();
    QCOMPARE(f.take(), expected);
  }

  void staffHitsAtTheEdgesOfAHead_data() {
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<int>("note");
    QTest::newRow("lower 36") << QPoint(97, 262) << 36;
    QTest::newRow("left edge in") << QPoint(88, 262) << 36;
    QTest::newRow("right edge in") << QPoint(106, 262) << 36;
    QTest::newRow("left edge out") << QPoint(87, 262) << 0;
    QTest::newRow("right edge out") << QPoint(107, 262) << 0;
    QTest::newRow("top in") << QPoint(97, 255) << 36;
    QTest::newRow("bottom in") << QPoint(97, 271) << 36;
    QTest::newRow("top out") << QPoint(97, 254) << 0;
    QTest::newRow("bottom out") << QPoint(97, 272) << 0;
    QTest::newRow("upper 60") << QPoint(97, 116) << 60;
    QTest::newRow("lower 60") << QPoint(841, 171) << 60;
    QTest::newRow("upper 86") << QPoint(900, 20) << 86;
    QTest::newRow("a clef") << QPoint(60, 80) << 0;
    QTest::newRow("a name") << QPoint(97, 141) << 0;
  }
  void staffHitsAtTheEdgesOfAHead() {
    QFETCH(QPoint, at);
    QFETCH(int, note);
    WindowFixture f;
    f.activate();
    f.clickStaff(at.x(), at.y(), Qt::RightButton);
    QCOMPARE(f.take(), note ? QStringList({on(note), "sleep 800", off(note)}) : QStringList());
    f.moveOverStaff(at.x(), at.y());
    QCOMPARE(f.w().staffView()->cursor().shape(), note ? Qt::PointingHandCursor : Qt::ArrowCursor);
  }

  void theHandShowsOverTheWholePiano() {
    WindowFixture f;
    QCOMPARE(f.w().key(40)->cursor().shape(), Qt::PointingHandCursor);
    QCOMPARE(f.w().frequencyReadout()->cursor().shape(), Qt::PointingHandCursor);
  }
};

GUARDED_TEST_MAIN(NoteSoundingTest)

#include "test_note_sounding.moc"
