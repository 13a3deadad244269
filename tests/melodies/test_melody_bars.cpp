// The built-in melodies' bars, written down from their scores, against the time
// signatures LilyPond wrote from the same scores into tools/melodies/meloN.midi.
#include "midifile/midi_file_reader.h"
#include "player/melodies.h"
#include "player/melody_bars.h"
#include "player/melody_resource.h"
#include "player/script_tune.h"
#include "script/script_text.h"

#include <QFile>
#include <QStringList>
#include <QTest>

using namespace sonvirel;

namespace {

// "NUMBER beats/unit" for each bar.
QStringList metersOf(const Bars& bars) {
  QStringList meters;
  for (const Bar& b : bars)
    meters << QString("%1 %2/%3").arg(b.number).arg(b.meter.beats).arg(b.meter.beatUnit);
  return meters;
}

Tune builtinTune(const char* script) {
  const QByteArray text = melodyResource({}, QString::fromLatin1(script));
  return scriptTune(splitScriptLines(std::string_view(text.constData(), text.size())), 720);
}

double endOf(const Tune& tune) {
  double end = 0;
  for (const TuneNote& n : tune.notes)
    end = std::max(end, n.startMs + n.lengthMs);
  return end;
}

} // namespace

class MelodyBarsTest : public QObject {
  Q_OBJECT

private slots:
  void barsAsTheScoreHasThem_data() {
    QTest::addColumn<QString>("script");
    QTest::addColumn<int>("upbeat");
    for (const char* script : {"melo1", "melo2", "melo3", "melo4", "melo5"})
      QTest::newRow(script) << QString(script) << (QString(script) == "melo3" ? 1 : 0);
  }
  void barsAsTheScoreHasThem() {
    QFETCH(QString, script);
    QFETCH(int, upbeat);
    QFile file(QStringLiteral(SONVIREL_MELODY_TOOLS "/") + script + ".midi");
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    const Bars score = readMidiFile({reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                                     static_cast<std::size_t>(bytes.size())},
                                    "x")
                           .tune.bars;
    const Tune tune = builtinTune(script.toLatin1().constData());
    const Bars bars = builtinMelodyBars(script.toStdString(), 720, endOf(tune));
    QStringList expected = metersOf(score);
    if (upbeat) {
      // A MIDI file cannot tell an upbeat: LilyPond's counts its bars from the first note.
      QCOMPARE(bars.front().number, 0);
      QCOMPARE(bars.front().unitStartsMs.size(), std::size_t{1});
    }
    QStringList got = metersOf(bars);
    for (QString& m : got)
      m = m.section(' ', 1);
    for (QString& m : expected)
      m = m.section(' ', 1);
    QCOMPARE(got.mid(upbeat, expected.size() - 1), expected.mid(0, expected.size() - 1));
    QVERIFY2(
        std::abs(got.size() - upbeat - expected.size()) <= 1,
        qPrintable(QString("%1 bars against the score's %2").arg(got.size()).arg(expected.size())));
  }

  void theTempoStepsAndTheToneLengthMoveTheBars() {
    // Hummelflug opens with "T+": a half note of 800 ms at the first tone length, a bar.
    const Bars bars = builtinMelodyBars("melo4", 720, 4000);
    QCOMPARE(bars.at(1).startMs, 800.0);
    QCOMPARE(builtinMelodyBars("melo5", 1000, 4000).at(1).startMs, 4 * 920.0);
    QVERIFY(builtinMelodyBars("nothing", 720, 4000).empty());
  }
};

QTEST_GUILESS_MAIN(MelodyBarsTest)
#include "test_melody_bars.moc"
