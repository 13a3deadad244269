// Melody files opened by the user, as the core plays them: a MIDI file's notes at their
// times and velocities, a script through the script interpreter, the same path taking
// its entry anew. The MIDI files are written here; whole ordered logs of what reaches
// the port, the waits and what is shown.
#include "midi_file_writer.h"
#include "player/melody_file.h"
#include "support/core_fixture.h"
#include "support/guarded_test_main.h"
#include "support/melody_file_fixtures.h"
#include "support/test_files.h"

#include <QTest>

using namespace sonvirel;
using namespace sonvirel::test;

namespace {

const QStringList instrument = InstrumentEntries();
const QString playing = "playing on", idle = "playing off";

// A melody's note: its key lit (no head on the staff while it plays), the readout, then
// the note-on at its velocity; the note-off, then the key dark.
QStringList on(int note, int velocity = 100) {
  QStringList shown = ShownNoteOn(note, false);
  shown.last() = NoteOnEntry(note, velocity);
  return shown;
}
QStringList off(int note) { return ShownNoteOff(note, false); }
QStringList sleep(int ms) { return {QString("sleep %1").arg(ms)}; }

// Every key let go at a stop; the playback no longer counts as playing, so the staff
// shows them too.
QStringList sweep() {
  QStringList offs;
  for (int n = 36; n <= 96; ++n)
    offs << ShownNoteOff(n);
  return offs;
}

} // namespace

Q_DECLARE_METATYPE(Bytes)

class CoreOpenedMelodiesTest : public QObject {
  Q_OBJECT

  std::unique_ptr<TestFiles> files;

  // What the window does with a file it opened: the core takes it into its list,
  // chosen; returns its entry.
  static int open(CoreFixture& f, const QString& path) {
    return f.core->addMelody(openMelodyFile(path));
  }

private slots:
  void init() { files = std::make_unique<TestFiles>(); }

  // An opened file stands after the built-in entries, chosen; it sounds nothing until
  // "Melodie spielen", then its notes reach the port in order at their times, at their
  // velocities, with the ends before the next start.
  void aMidiFilePlaysItsNotesAtTheirTimes_data() {
    QTest::addColumn<Bytes>("file");
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("toneLength");
    QTest::addColumn<QStringList>("played");
    QTest::newRow("type 0: a chord, running status, a track name")
        << chordThenNote() << QStringLiteral("Kleine Etüde") << 720
        << on(67) + on(64, 90) + on(60) + sleep(200) + off(67) + off(64) + off(60) + on(62, 80) +
               sleep(200) + off(62);
    QTest::newRow("the tone length scales the file's own time")
        << chordThenNote() << QStringLiteral("Kleine Etüde") << 1080
        << on(67) + on(64, 90) + on(60) + sleep(250) + sleep(50) + off(67) + off(64) + off(60) +
               on(62, 80) + sleep(250) + sleep(50) + off(62);
    QTest::newRow("type 1: a tempo change in the middle, two tracks, no name")
        << midiFile(1, MsTicks,
                    {MidiTrack().tempo(0, 500000).tempo(200, 250000).end(),
                     MidiTrack().on(0, 0, 72).off(200, 0, 72).on(0, 0, 74).off(400, 0, 74).end(),
                     MidiTrack().on(100, 0, 48).off(300, 0, 48).end()})
        << "tune.mid" << 720
        << on(72) + sleep(100) + on(48) + sleep(100) + off(72) + on(74) + sleep(100) + off(48) +
               sleep(100) + off(74);
    // At MsTicks a tick is a millisecond at 120 bpm, the default: at 60 bpm two.
    QTest::newRow("its own tempo at tick 0, 60 bpm")
        << midiFile(0, MsTicks, {MidiTrack().tempo(0, 1000000).on(0, 0, 60).off(100, 0, 60).end()})
        << "tune.mid" << 720 << on(60) + sleep(200) + off(60);
    QTest::newRow("several tempos at one tick: the last holds")
        << midiFile(1, MsTicks,
                    {MidiTrack().tempo(0, 250000).tempo(0, 1000000).end(),
                     MidiTrack().on(0, 0, 60).off(100, 0, 60).end()})
        << "tune.mid" << 720 << on(60) + sleep(200) + off(60);
    // Running status is the last channel message's: a meta event between keeps it.
    QTest::newRow("running status across a text event")
        << midiFile(0, MsTicks,
                    {MidiTrack().on(0, 0, 60).name(50, "Mitte").raw(50, {0x3C, 0}).end()})
        << "Mitte" << 720 << on(60) + sleep(100) + off(60);
    QTest::newRow("running status across a tempo event")
        << midiFile(0, MsTicks,
                    {MidiTrack()
                         .on(0, 0, 60)
                         .tempo(100, 500000)
                         .raw(0, {0x3C, 0})
                         .on(0, 0, 62)
                         .off(100, 0, 62)
                         .end()})
        << "tune.mid" << 720 << on(60) + sleep(100) + off(60) + on(62) + sleep(100) + off(62);
    // One pitch in two voices: struck anew by the second (off, then on), off only when the
    // one that lasts longer ends, whichever of them that is.
    QTest::newRow("a pitch held by two tracks at once")
        << midiFile(1, MsTicks,
                    {MidiTrack().on(0, 0, 60).off(100, 0, 60).end(),
                     MidiTrack().on(50, 0, 60).off(250, 0, 60).end()})
        << "tune.mid" << 720
        << on(60) + sleep(50) + off(60) + on(60) + sleep(50) + sleep(200) + off(60);
    QTest::newRow("a pitch held by two tracks, the first ending last")
        << midiFile(1, MsTicks,
                    {MidiTrack().on(0, 0, 60).off(300, 0, 60).end(),
                     MidiTrack().on(50, 0, 60).off(100, 0, 60).end()})
        << "tune.mid" << 720
        << on(60) + sleep(50) + off(60) + on(60) + sleep(100) + sleep(150) + off(60);
    QTest::newRow("a long rest is waited in pieces")
        << midiFile(0, MsTicks,
                    {MidiTrack().on(0, 0, 60).off(100, 0, 60).on(600, 0, 62).off(100, 0, 62).end()})
        << "tune.mid" << 720
        << on(60) + sleep(100) + off(60) + sleep(250) + sleep(250) + sleep(100) + on(62) +
               sleep(100) + off(62);
  }
  void aMidiFilePlaysItsNotesAtTheirTimes() {
    QFETCH(Bytes, file);
    QFETCH(QString, title);
    QFETCH(int, toneLength);
    QFETCH(QStringList, played);
    CoreFixture f;
    f.start();
    f.core->chooseToneLength(toneLength);
    const std::shared_ptr<const OpenedMelody> melody =
        openMelodyFile(files->write("tune.mid", file));
    QCOMPARE(QString::fromStdString(melody->title), title);
    QCOMPARE(f.core->addMelody(melody), FirstOpened);
    QCOMPARE(f.core->melody(), FirstOpened);
    QCOMPARE(f.take(), QStringList());
    f.playOrStop();
    QCOMPARE(f.take(), QStringList{playing} + instrument + played + QStringList{idle});
    QCOMPARE(f.errors, QStringList());
    QVERIFY(!f.core->playbackActive());
  }

  // The score is told the tune, then each onset as it sounds, in the tune's own time
  // whatever the tone length; the end is the playback's end.
  void theScoreHearsWhereTheTuneStands_data() {
    QTest::addColumn<int>("toneLength");
    QTest::newRow("the file's own tempo") << 720;
    QTest::newRow("slower") << 1080;
  }
  void theScoreHearsWhereTheTuneStands() {
    QFETCH(int, toneLength);
    CoreFixture f;
    f.start();
    f.core->chooseToneLength(toneLength);
    f.core->addMelody(openMelodyFile(files->write(
        "tune.mid",
        midiFile(1, MsTicks,
                 {MidiTrack().tempo(0, 500000).tempo(200, 250000).end(),
                  MidiTrack().on(0, 0, 72).off(200, 0, 72).on(0, 0, 74).off(400, 0, 74).end(),
                  MidiTrack().on(100, 0, 48).off(300, 0, 48).end()}))));
    f.take();
    f.playOrStop();
    QCOMPARE(f.display.scoreCalls, (QStringList{"tune 3 notes", "at 0", "at 100", "at 200"}));
    QCOMPARE(f.take().last(), idle);
  }

  // Percussion stays silent; notes outside the keyboard sound moved by octaves, and are
  // counted for the window to say so.
  void percussionIsLeftOutAndFarNotesMove() {
    CoreFixture f;
    f.start();
    const std::shared_ptr<const OpenedMelody> melody =
        openMelodyFile(files->write("far.mid", farNotes()));
    QCOMPARE(melody->notesMoved, 2);
    f.core->addMelody(melody);
    f.playOrStop();
    QCOMPARE(f.take(), QStringList{playing} + instrument + on(36) + sleep(100) + off(36) + on(96) +
                           sleep(100) + off(96) + on(60) + sleep(100) + off(60) +
                           QStringList{idle});
    QCOMPARE(f.errors, QStringList());
  }

  // "Stop" ends a file's playback at once, in the middle of a long note, with every key
  // switched off.
  void stopEndsAFileAtOnce() {
    CoreFixture f;
    f.start();
    open(f, files->write(
                "long.mid",
                midiFile(
                    0, MsTicks,
                    {MidiTrack().on(0, 0, 60).on(0, 0, 64).off(2000, 0, 60).off(0, 0, 64).end()})));
    f.waits.duringWait(1, [&] { f.post([&] { f.core->playOrStopMelody(); }); });
    f.playOrStop();
    QCOMPARE(f.take(), QStringList{playing} + instrument + on(64) + on(60) + sleep(250) + sweep() +
                           QStringList{idle});
    QVERIFY(!f.core->playbackActive());
  }

  // A script plays through the script interpreter; the same path opened again takes
  // its entry anew, another one comes after it.
  void aScriptPlaysAsTheBuiltInOnesDo() {
    CoreFixture f;
    f.start();
    const QString path = files->writeText("Abendlied.txt", "1V60\r\n3H60,64,67\r\n");
    QCOMPARE(open(f, path), FirstOpened);
    f.playOrStop();
    QCOMPARE(f.take(), QStringList{playing} + instrument + on(60, 0x7F) + sleep(720) + off(60) +
                           on(60, 0x7F) + on(64, 0x7F) + on(67, 0x7F) + sleep(360) + off(60) +
                           off(64) + off(67) + QStringList{idle});
    files->writeText("Abendlied.txt", "1H62\r\n");
    QCOMPARE(open(f, files->write("zwei.mid", chordThenNote())), FirstOpened + 1);
    QCOMPARE(open(f, path), FirstOpened);
    QCOMPARE(f.core->melody(), FirstOpened);
    f.playOrStop();
    QCOMPARE(f.take(), QStringList{playing} + instrument + on(62, 0x7F) + sleep(360) + off(62) +
                           QStringList{idle});
    // The built-in ones play as before.
    f.core->chooseMelody(5);
    f.waits.duringWait(f.waits.waitCount() + 1,
                       [&] { f.post([&] { f.core->playOrStopMelody(); }); });
    f.playOrStop();
    QCOMPARE(f.take(), QStringList{playing} + instrument + on(64, 0x7F) + sleep(200) + off(64) +
                           QStringList{idle});
    QCOMPARE(f.errors, QStringList());
  }
};

GUARDED_TEST_MAIN(CoreOpenedMelodiesTest)

#include "test_core_opened_melodies.moc"
