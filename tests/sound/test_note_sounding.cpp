// Notes, chords and the frequencies of the keys, on the sounder alone: the ordered log
// of MIDI calls, waits and what is shown, and the nesting of input that arrives while a
// note is held.
#include "sound/midi_port.h"
#include "sound/note_frequency.h"
#include "sound/note_sounder.h"
#include "sound/playback_state.h"
#include "support/fake_waits.h"
#include "support/guarded_test_main.h"
#include "support/recording_display.h"
#include "support/recording_midi_output.h"

#include <QTest>

using namespace sonvirel;
using namespace sonvirel::test;

namespace {

// The sounder alone, on an opened recording port; what it shows goes into the same log.
struct SounderAlone {
  SounderAlone() {
    port.open("Recording synth");
    log.take();
  }

  CallLog log;
  RecordingMidiOutputs midi{log};
  MidiPort port{midi};
  FakeWaits waits{log};
  RecordingDisplay display{log};
  PlaybackState playback;
  NoteSounder sounder{port, display, waits, playback};
};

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

  void chordsSwitchOnAndOffInTheGivenOrder() {
    SounderAlone alone;
    const NoteNumber triad[] = {60, 64, 67};
    alone.sounder.playChord(triad, 720);
    QCOMPARE(alone.log.take(), ShownNoteOn(60) + ShownNoteOn(64) + ShownNoteOn(67) +
                                   QStringList{"sleep 720"} + ShownNoteOff(60) + ShownNoteOff(64) +
                                   ShownNoteOff(67));
    // A note listed twice: two ons and two offs.
    const NoteNumber twice[] = {62, 62};
    alone.sounder.playChord(twice, 100);
    QCOMPARE(alone.log.take(), ShownNoteOn(62) + ShownNoteOn(62) + QStringList{"sleep 100"} +
                                   ShownNoteOff(62) + ShownNoteOff(62));
    // While a playback runs, the staff shows nothing.
    alone.playback.begin();
    alone.sounder.playNote(48, 360);
    QCOMPARE(alone.log.take(),
             ShownNoteOn(48, false) + QStringList{"sleep 360"} + ShownNoteOff(48, false));
  }

  void aHandlerInsideNoteOnCompletesBeforeTheNoteStarts() {
    SounderAlone alone;
    // Waiting in the queue when the note-on pumps.
    QMetaObject::invokeMethod(
        qApp, [&] { alone.sounder.playNote(72, 800); }, Qt::QueuedConnection);
    const NoteNumber notes[] = {60, 67};
    alone.sounder.playChord(notes, 500);
    const QStringList nested = ShownNoteOn(72) + QStringList{"sleep 800"} + ShownNoteOff(72);
    QStringList expected = ShownNoteOn(60);
    expected.removeLast(); // the pump comes between showing 60 and sending it
    expected += nested + QStringList{NoteOnEntry(60)} + ShownNoteOn(67) + QStringList{"sleep 500"} +
                ShownNoteOff(60) + ShownNoteOff(67);
    QCOMPARE(alone.log.take(), expected);
  }
};

GUARDED_TEST_MAIN(NoteSoundingTest)

#include "test_note_sounding.moc"
