// Play-along ("Mitspielen"): which notes of a melody are the pupil's. How the core plays
// along with the pupil is tested on the core (tests/core/test_core_play_along.cpp).
#include "notation/pupil_part.h"
#include "player/melody_resource.h"
#include "player/script_tune.h"
#include "script/script_text.h"

#include <QTest>

using namespace sonvirel;

Q_DECLARE_METATYPE(Tune)
Q_DECLARE_METATYPE(std::vector<bool>)

class PlayAlongTest : public QObject {
  Q_OBJECT

private slots:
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
        << Tune{{}, {{0, 100, 72, 100, 0}, {0, 100, 59, 100, 0}, {100, 100, 60, 100, 0}},
                {}, {},
                {}, {},
                0}
        << std::vector<bool>{true, false, true};
    QTest::newRow("several voices: the highest on average, below middle C too")
        << Tune{{},
                {{0, 100, 65, 100, 1},
                 {0, 100, 62, 100, 2},
                 {100, 100, 55, 100, 1},
                 {100, 100, 50, 100, 2},
                 {200, 100, 66, 100, 2}},
                {},
                {},
                {},
                {},
                0}
        << std::vector<bool>{true, false, true, false, false};
    QTest::newRow("one voice below middle C: all of it")
        << Tune{{}, {{0, 100, 48, 100, 3}, {100, 100, 43, 100, 3}}, {}, {}, {}, {}, 0}
        << std::vector<bool>{true, true};
    QTest::newRow("no notes") << Tune{} << std::vector<bool>{};
  }
  void pupilNotesByVoiceAndSplit() {
    QFETCH(Tune, tune);
    QFETCH(std::vector<bool>, pupil);
    QCOMPARE(pupilNotes(tune), pupil);
  }
};

QTEST_MAIN(PlayAlongTest)
#include "test_play_along.moc"
