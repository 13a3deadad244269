// A key, a staff note and "Ton ausgeben" as the core plays them: the instrument, then the
// note shown and sent, held, ended; input that arrives while a note is held runs nested.
#include "support/core_fixture.h"
#include "support/guarded_test_main.h"

#include <QTest>

using namespace sonvirel;
using namespace sonvirel::test;

namespace {

const QStringList instrument = InstrumentEntries();

QStringList held(int note, int ms) {
  return ShownNoteOn(note) + QStringList{QString("sleep %1").arg(ms)} + ShownNoteOff(note);
}

} // namespace

class CoreNotesTest : public QObject {
  Q_OBJECT

private slots:
  void aKeyPressSendsTheInstrumentThenHoldsTheNote() {
    CoreFixture f;
    f.start();
    f.core->playKey(60);
    QCOMPARE(f.take(), instrument + held(60, 800));
  }

  // The frequency field's position: the nearest note, and the readout shows that note's
  // frequency, not the one asked for.
  void tonAusgebenSoundsTheNearestNoteForOneSecond_data() {
    QTest::addColumn<int>("hz");
    QTest::addColumn<int>("note");
    QTest::addColumn<int>("readout");
    QTest::newRow("440 Hz") << 440 << 69 << 440;
    QTest::newRow("1000 Hz") << 1000 << 83 << 988;
    QTest::newRow("65 Hz") << 65 << 36 << 65;
  }
  void tonAusgebenSoundsTheNearestNoteForOneSecond() {
    QFETCH(int, hz);
    QFETCH(int, note);
    QFETCH(int, readout);
    CoreFixture f;
    f.start();
    f.core->playTone(hz);
    const QString key = QString::number(note);
    QCOMPARE(f.take(),
             instrument +
                 QStringList({"key " + key + " on", "head " + key + " on",
                              QString("readout %1").arg(readout), NoteOnEntry(note), "sleep 1000",
                              NoteOffEntry(note), "key " + key + " off", "head " + key + " off"}));
  }

  // Presses made while A sounds wait for its note-off's pump; there each one's note-on
  // pumps the next, so they sound last first, each shown as soon as it starts.
  void pressesWaitingDuringANoteSoundLastFirst() {
    CoreFixture f;
    f.start();
    f.waits.duringWait(1, [&] {
      f.post([&] { f.core->playKey(62); }); // B
      f.post([&] { f.core->playKey(64); }); // C
      f.post([&] { f.core->playKey(65); }); // D
    });
    f.core->playKey(60); // A
    // Shown, but not yet sent: its note-on's pump runs the next press first.
    const auto shown = [](int n) { return ShownNoteOn(n).mid(0, 3); };
    const QStringList expected = instrument + held(60, 800) + instrument + shown(62) + instrument +
                                 shown(64) + instrument + held(65, 800) +
                                 QStringList{NoteOnEntry(64), "sleep 800"} + ShownNoteOff(64) +
                                 QStringList{NoteOnEntry(62), "sleep 800"} + ShownNoteOff(62);
    QCOMPARE(f.take(), expected);
  }
};

GUARDED_TEST_MAIN(CoreNotesTest)

#include "test_core_notes.moc"
