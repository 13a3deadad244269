// The score a melody is written as: spelling, the key found, quantising to the beat's
// grid, ties, rests, beams, chords, voices, meter changes and an upbeat. Each row writes
// one staff as text: "E4:8[" is an eighth E4 beginning a beam, "~" a tie to the next,
// "r" a rest, "R" a bar's rest, "t" a triplet, "|" a bar line, "v2" the lower voice.
#include "notation/pitch_spelling.h"
#include "notation/score.h"

#include <QTest>

using namespace sonvirel;

// Lets a Tune be stored in a QVariant, which is how Qt Test keeps its data columns. The macro has
// to stand at global scope, so it cannot move into the namespace below.
Q_DECLARE_METATYPE(Tune)

namespace {

constexpr double Quarter = 500; // 120 a minute

// The names are indexed by kind, so they must keep the enum's order from whole note to sixteenth.
// A new kind needs an entry here, or the lookup runs past the array.
QString valueText(const NoteValue& v) {
  static const char* names[] = {"1", "2", "4", "8", "16"};
  return QString::fromLatin1(names[v.kind]) + (v.dotted ? "." : "") + (v.triplet ? "t" : "");
}

// A bar's rest returns before its value is read, because its length is the bar's and not a note
// value's. Notes inside a beam get no mark; only its first and last events show one.
QString eventText(const ScoreEvent& e) {
  if (e.wholeBarRest)
    return QStringLiteral("R");
  QString text;
  if (e.isRest()) {
    text = QStringLiteral("r");
  } else {
    QStringList names;
    for (const ScoreNote& n : e.notes)
      names << QString::fromStdString(germanName(n.pitch)) + (n.accidental ? "!" : "");
    text = names.join('+');
  }
  text += ':' + valueText(e.value);
  // Only the first note of a chord is asked for its tie, so a chord in which just some notes are
  // tied reads as that first note does.
  if (!e.notes.empty() && e.notes.front().tiedToNext)
    text += '~';
  if (e.beam == Beam::Begin)
    text += '[';
  if (e.beam == Beam::End)
    text += ']';
  return text;
}

// Voices of a bar are parted by " / ", and any voice after the first is marked "v2". The meter
// appears only where the score shows it, so a row also checks that it is not repeated in later
// bars.
QString staffText(const Score& score, int staff) {
  QStringList bars;
  for (const ScoreBar& bar : score.bars) {
    QStringList voices;
    for (std::size_t v = 0; v < bar.staves[staff].voices.size(); ++v) {
      QStringList events;
      for (const ScoreEvent& e : bar.staves[staff].voices[v])
        events << eventText(e);
      voices << (v ? "v2 " : "") + events.join(' ');
    }
    QString head;
    if (bar.meterShown)
      head = QStringLiteral("%1/%2 ").arg(bar.meter.beats).arg(bar.meter.beatUnit);
    if (bar.number == 0)
      head += QStringLiteral("up ");
    bars << head + voices.join(" / ");
  }
  return bars.join(QStringLiteral(" | "));
}

// Notes given in quarters: {start, length, note}.
struct N {
  double start;
  double length;
  int note;
};

// The offset moves the start and its size is taken off the length. A quarter on beat two played 25
// ms late runs from 525 to 1000 ms, so it still ends on time; played 25 ms early it runs from 475
// to 950. The key is set here so that it is not searched for; tests of the search must clear it.
Tune tuneOf(std::initializer_list<N> notes, double offsetMs = 0) {
  Tune tune;
  tune.quarterMs = Quarter;
  tune.key = KeySignature{};
  for (const N& n : notes)
    tune.notes.push_back({n.start * Quarter + offsetMs, n.length * Quarter - std::abs(offsetMs),
                          static_cast<NoteNumber>(n.note), 100, 0});
  return tune;
}

// The count of units is separate from the meter so that a bar can be shorter than its meter says:
// {3, 4} with one unit is an upbeat of 500 ms. A unit in 6/8 lasts 500 * 4 / 8 = 250 ms.
Bar barOf(int number, Meter meter, double startQuarters, int units) {
  const double unitMs = Quarter * 4 / meter.beatUnit;
  Bar bar{number, meter, startQuarters * Quarter, startQuarters * Quarter + units * unitMs, {}};
  for (int i = 0; i < units; ++i)
    bar.unitStartsMs.push_back(bar.startMs + i * unitMs);
  return bar;
}

// Hands run parallel to the tune's notes, one entry for each note in the same order.
Hands allRight(const Tune& tune) { return Hands(tune.notes.size(), PianoHand::Right); }

} // namespace

class ScoreTest : public QObject {
  Q_OBJECT

private slots:
  void spellsByTheKey_data() {
    // Qt runs the test slot once for each row. The values of a row must follow the order of these
    // columns, and QFETCH must repeat their names and types exactly.
    QTest::addColumn<int>("fifths");
    QTest::addColumn<bool>("minor");
    QTest::addColumn<int>("note");
    QTest::addColumn<QString>("name");
    // The expected names are German: "B" is B-flat and "H" is B natural, while "is" marks a sharp
    // and "es" or "s" a flat. The same key number has to change its name with the key: 63 is Es4
    // here and Dis4 in the next row.
    QTest::newRow("E-flat in E-flat major") << -3 << false << 63 << "Es4";
    QTest::newRow("D-sharp in E major") << 4 << false << 63 << "Dis4";
    QTest::newRow("A-flat in E-flat major") << -3 << false << 68 << "As4";
    QTest::newRow("B-flat in F major") << -1 << false << 70 << "B4";
    QTest::newRow("B in C major") << 0 << false << 71 << "H4";
    QTest::newRow("F-sharp in C major") << 0 << false << 66 << "Fis4";
    QTest::newRow("B-flat in C major") << 0 << false << 70 << "B4";
    QTest::newRow("E-flat in C major") << 0 << false << 63 << "Es4";
    QTest::newRow("leading note of A minor") << 0 << true << 68 << "Gis4";
    QTest::newRow("D-sharp leading to E in A minor") << 0 << true << 75 << "Dis5";
    QTest::newRow("leading note of D minor") << -1 << true << 61 << "Cis4";
    QTest::newRow("leading note of C minor") << -3 << true << 71 << "H4";
    QTest::newRow("raised sixth of G minor") << -2 << true << 64 << "E4";
    QTest::newRow("C-flat in G-flat major, octave of the letter") << -6 << false << 71 << "Ces5";
    // The octave goes with the letter, not with the sound. Number 60 sounds as C4, but its letter
    // H belongs to the octave below, hence His3; in the row above, 71 sounds as H4 and is written
    // Ces5.
    QTest::newRow("B-sharp in C-sharp major") << 7 << false << 60 << "His3";
    QTest::newRow("chromatic in a sharp key") << 2 << false << 68 << "Gis4";
    QTest::newRow("chromatic in a flat key") << -2 << false << 61 << "Des4";
  }
  void spellsByTheKey() {
    QFETCH(int, fifths);
    QFETCH(bool, minor);
    QFETCH(int, note);
    QFETCH(QString, name);
    QCOMPARE(QString::fromStdString(
                 germanName(spell(static_cast<NoteNumber>(note), KeySignature{fifths, minor}))),
             name);
  }

  void findsTheKeyWhereTheFileHasNone_data() {
    QTest::addColumn<Tune>("tune");
    QTest::addColumn<int>("fifths");
    QTest::addColumn<bool>("minor");
    Tune eFlat = tuneOf({{0, 2, 63},
                         {2, 1, 65},
                         {3, 1, 67},
                         {4, 1, 68},
                         {5, 1, 70},
                         {6, 1, 72},
                         {7, 1, 74},
                         {8, 4, 75},
                         {12, 2, 70},
                         {14, 2, 67},
                         {16, 4, 63}});
    // Without this the key set by tuneOf would be kept and the notes would never be judged.
    eFlat.key.reset();
    QTest::newRow("E-flat major") << eFlat << -3 << false;
    Tune aMinor = tuneOf({{0, 2, 69},
                          {2, 1, 71},
                          {3, 1, 72},
                          {4, 1, 74},
                          {5, 1, 76},
                          {6, 1, 77},
                          {7, 1, 80},
                          {8, 4, 81},
                          {12, 2, 76},
                          {14, 1, 68},
                          {15, 4, 69}});
    aMinor.key.reset();
    // C major and A minor both have no fifths, so only the minor flag tells them apart. The
    // G-sharps, 80 and 68, are the only notes outside the C major scale.
    QTest::newRow("A minor with its G-sharp") << aMinor << 0 << true;
    // Copied after the reset, with the same notes as the first row. Those notes speak for -3
    // fifths, so an answer of 2 can only come from the key that was given.
    Tune given = eFlat;
    given.key = KeySignature{2, false};
    QTest::newRow("the file's own is kept") << given << 2 << false;
  }
  void findsTheKeyWhereTheFileHasNone() {
    QFETCH(Tune, tune);
    QFETCH(int, fifths);
    QFETCH(bool, minor);
    QCOMPARE(keyOf(tune), (KeySignature{fifths, minor}));
  }

  // Plain 4/4 bars of the tune's quarter, all in the right hand.
  void writesValuesOnTheGrid_data() {
    QTest::addColumn<Tune>("tune");
    QTest::addColumn<QString>("treble");
    QTest::newRow("dotted quarter and eighth, half")
        << tuneOf({{0, 1.5, 72}, {1.5, 0.5, 74}, {2, 2, 76}}) << "4/4 C5:4. D5:8 E5:2";
    QTest::newRow("triplet eighths in one beat")
        << tuneOf({{0, 1.0 / 3, 72}, {1.0 / 3, 1.0 / 3, 74}, {2.0 / 3, 1.0 / 3, 76}, {1, 3, 77}})
        << "4/4 C5:8t[ D5:8t E5:8t] F5:2.";
    // The D runs from quarter 3 to 5 and the bar ends at 4, so it becomes a quarter on each side.
    // Only the first part carries the tie mark.
    QTest::newRow("tie over the bar line")
        << tuneOf({{0, 3, 72}, {3, 2, 74}, {5, 3, 76}}) << "4/4 C5:2. D5:4~ | D5:4 E5:2.";
    QTest::newRow("rests before, between, a bar's rest")
        << tuneOf({{1, 1, 72}, {3, 1, 74}, {8, 4, 76}}) << "4/4 r:4 C5:4 r:4 D5:4 | R | E5:1";
    // Four eighths in a row could share one beam, but it is cut at each beat. On beat three,
    // sixteenths and an eighth do share one, which starts on a sixteenth and ends on the eighth.
    QTest::newRow("eighths beamed by the beat, sixteenths too")
        << tuneOf({{0, 0.5, 72},
                   {0.5, 0.5, 74},
                   {1, 0.5, 76},
                   {1.5, 0.5, 77},
                   {2, 0.25, 79},
                   {2.25, 0.25, 77},
                   {2.5, 0.5, 76},
                   {3, 1, 74}})
        << "4/4 C5:8[ D5:8] E5:8[ F5:8] G5:16[ F5:16 E5:8] D5:4";
    // The silence from 0.5 to 1.5 crosses the second beat, so it is two eighth rests and not one
    // quarter rest. Each eighth is then alone in its beat and gets no beam.
    QTest::newRow("a rest breaks the beam")
        << tuneOf({{0, 0.5, 72}, {1.5, 0.5, 74}, {2, 2, 76}}) << "4/4 C5:8 r:8 r:8 D5:8 E5:2";
    // The D from 0.5 to 1.5 is split at 1, and the E from 1.5 to 4 is split at 2. The rest of the
    // E stays one half note, since a half may cover beat four when it starts on beat three.
    QTest::newRow("syncope within the beat, no value hides beat three")
        << tuneOf({{0, 0.5, 72}, {0.5, 1, 74}, {1.5, 2.5, 76}})
        << "4/4 C5:8[ D5:8~] D5:8[ E5:8~] E5:2";
    QTest::newRow("chord on one stem")
        << tuneOf({{0, 4, 72}, {0, 4, 76}, {0, 4, 79}}) << "4/4 C5+E5+G5:1";
    // C and G start together but last 4 quarters and 1, so they cannot share a stem. The held note
    // goes to the lower voice and the moving line to the upper.
    QTest::newRow("a second voice where the notes move apart")
        << tuneOf({{0, 4, 72}, {0, 1, 79}, {1, 1, 77}, {2, 2, 76}})
        << "4/4 G5:4 F5:4 E5:2 / v2 C5:1";
    // An accidental holds until the bar ends or another one changes the same line. The second Fis
    // needs no sign, but the fourth note does, because the natural before it has cancelled the
    // first sharp.
    QTest::newRow("accidental once a bar, natural after it")
        << tuneOf({{0, 1, 66}, {1, 1, 66}, {2, 1, 65}, {3, 1, 66}})
        << "4/4 Fis4!:4 Fis4:4 F4!:4 Fis4!:4";
  }
  void writesValuesOnTheGrid() {
    QFETCH(Tune, tune);
    QFETCH(QString, treble);
    QCOMPARE(staffText(makeScore(tune, allRight(tune)), 0), treble);
  }

  // A human-played file, early or late by up to a sixteenth's fifth: the same score.
  void humanTimingFallsOnTheGrid_data() {
    QTest::addColumn<double>("offsetMs");
    // The first note starts at -25 ms, before the bar, and must still be written at its start. The
    // second triplet note comes at 1641.7 ms, nearer to the sixteenth at 1625 than to its own
    // place at 1666.7, so taking the nearest place note by note would not give the triplet
    // expected here.
    QTest::newRow("early") << -25.0;
    QTest::newRow("late") << 25.0;
  }
  void humanTimingFallsOnTheGrid() {
    QFETCH(double, offsetMs);
    const Tune tune = tuneOf({{0, 1.5, 72},
                              {1.5, 0.5, 74},
                              {2, 0.5, 76},
                              {2.5, 0.5, 77},
                              {3, 1.0 / 3, 79},
                              {10.0 / 3, 1.0 / 3, 77},
                              {11.0 / 3, 1.0 / 3, 76}},
                             offsetMs);
    QCOMPARE(staffText(makeScore(tune, allRight(tune)), 0),
             QStringLiteral("4/4 C5:4. D5:8 E5:8[ F5:8] G5:8t[ F5:8t E5:8t]"));
  }

  void barsOfTheFile_data() {
    QTest::addColumn<Tune>("tune");
    QTest::addColumn<QString>("treble");
    Tune change = tuneOf({{0, 3, 72}, {3, 1, 74}, {4, 1, 76}});
    change.bars = {barOf(1, {3, 4}, 0, 3), barOf(2, {2, 4}, 3, 2)};
    QTest::newRow("3/4 then 2/4") << change << "3/4 C5:2. | 2/4 D5:4 E5:4";
    Tune upbeat = tuneOf({{0, 1, 67}, {1, 2, 72}, {3, 1, 76}, {4, 3, 79}});
    // The upbeat is bar 0 and lasts one quarter, so bar 1 starts at quarter 1 and bar 2 at 4. The
    // bars must join without a gap for the notes to fall where the text says.
    upbeat.bars = {barOf(0, {3, 4}, 0, 1), barOf(1, {3, 4}, 1, 3), barOf(2, {3, 4}, 4, 3)};
    QTest::newRow("upbeat of one quarter in 3/4") << upbeat << "3/4 up G4:4 | C5:2 E5:4 | G5:2.";
    // The beat in 6/8 is three eighths long. Beaming by the quarter would cut the group after the
    // D; here all three eighths share one beam, and the F fills the second beat.
    Tune sixEight = tuneOf({{0, 0.5, 72}, {0.5, 0.5, 74}, {1, 0.5, 76}, {1.5, 1.5, 77}});
    sixEight.bars = {barOf(1, {6, 8}, 0, 6)};
    QTest::newRow("6/8 beamed in dotted quarters") << sixEight << "6/8 C5:8[ D5:8 E5:8] F5:4.";
  }
  void barsOfTheFile() {
    QFETCH(Tune, tune);
    QFETCH(QString, treble);
    QCOMPARE(staffText(makeScore(tune, allRight(tune)), 0), treble);
  }

  // Two against three: the right hand's triplets leave the left hand's eighths plain.
  void eachHandItsOwnTriplets() {
    // In the first beat the right hand plays at 0, 166.7 and 333.3 ms and the left at 0 and 250. A
    // single grid for both hands could not hold 166.7 and 250 without bending one of them.
    const Tune tune = tuneOf({{0, 1.0 / 3, 72},
                              {1.0 / 3, 1.0 / 3, 74},
                              {2.0 / 3, 1.0 / 3, 76},
                              {1, 3, 77},
                              {0, 0.5, 48},
                              {0.5, 0.5, 55},
                              {1, 3, 52}});
    Hands hands;
    // Splitting at 60 works because this tune keeps its hands well apart: the right stays at 72
    // and above, the left at 55 and below.
    for (const TuneNote& n : tune.notes)
      hands.push_back(n.note >= 60 ? PianoHand::Right : PianoHand::Left);
    const Score score = makeScore(tune, hands);
    QCOMPARE(staffText(score, 0), QStringLiteral("4/4 C5:8t[ D5:8t E5:8t] F5:2."));
    QCOMPARE(staffText(score, 1), QStringLiteral("4/4 C3:8[ G3:8] E3:2."));
  }

  // Whatever a file holds, every voice of every bar fills its bar exactly and every note
  // of the tune that lies within the bars is written.
  void oddFilesStillFillEveryBar_data() {
    QTest::addColumn<Tune>("tune");
    Tune unknownUnit = tuneOf({{0, 1, 72}, {1, 2, 74}});
    // A third of a whole note lasts 666.7 ms here and matches none of the note values, so the
    // length in milliseconds cannot be carried over directly into written values.
    unknownUnit.bars = {barOf(1, {7, 3}, 0, 7)};
    QTest::newRow("a meter of thirds, taken as quarters") << unknownUnit;
    // The only bar given ends at 1500 ms, while the later notes start at 3000 and 6500.
    Tune beyond = tuneOf({{0, 1, 72}, {6, 1, 74}, {13, 0.5, 76}});
    beyond.bars = {barOf(1, {3, 4}, 0, 3)};
    QTest::newRow("notes after the file's last bar") << beyond;
    Tune zeroLength = tuneOf({{0, 0, 72}, {0, 0, 74}, {1, 0.01, 76}});
    QTest::newRow("notes of no length") << zeroLength;
    Tune tiny = tuneOf({{0, 1, 72}});
    tiny.bars = {barOf(1, {4, 4}, 0, 4)};
    // Every unit start and the end are set to 0, so the bar still has four units but lasts no
    // time. Anything that divides by the length of a bar or unit meets a zero here.
    for (double& unit : tiny.bars.front().unitStartsMs)
      unit = 0;
    tiny.bars.front().endMs = 0;
    QTest::newRow("a bar of no time") << tiny;
    // The notes start half a quarter apart, and all four sound together from 1.5 to 2.5 quarters.
    Tune overlapping = tuneOf({{0, 4, 60}, {0.5, 3, 64}, {1, 2, 67}, {1.5, 1, 72}});
    QTest::newRow("four voices in one hand") << overlapping;
  }
  void oddFilesStillFillEveryBar() {
    QFETCH(Tune, tune);
    const Score score = makeScore(tune, allRight(tune));
    QVERIFY(!score.bars.empty());
    // Marked through tuneIndex, so the parts of a tied note all mark the one tune note they came
    // from.
    std::vector<bool> written(tune.notes.size());
    for (const ScoreBar& bar : score.bars)
      for (const ScoreStaffBar& staff : bar.staves) {
        // Without this a staff with no voice at all would pass, since the loop below would have
        // nothing to compare.
        QVERIFY(!staff.voices.empty());
        for (const ScoreVoice& voice : staff.voices) {
          int at = bar.tick;
          for (const ScoreEvent& e : voice) {
            // Each event must start on the tick where the one before it ended, so a gap or an
            // overlap fails at the event that causes it. The check after the loop catches a voice
            // that stops short of the bar's end or runs over it. Ticks are whole numbers, so the
            // comparison is exact.
            QCOMPARE(e.tick, at);
            at += e.wholeBarRest ? bar.ticks : e.value.ticks();
            for (const ScoreNote& n : e.notes)
              written[n.tuneIndex] = true;
          }
          QCOMPARE(at, bar.tick + bar.ticks);
        }
      }
    // The score's own last bar sets the limit, not the tune's, so a note in a bar that was added
    // is demanded as well. A note starting exactly at the end lies outside.
    const double endMs = score.bars.back().endMs;
    for (std::size_t i = 0; i < tune.notes.size(); ++i)
      if (tune.notes[i].startMs < endMs)
        QVERIFY2(written[i], qPrintable(QString("note %1 is not written").arg(i)));
  }

  // The hands on their own staves; a staff without notes rests.
  void handsOnTheirStaves() {
    const Tune tune = tuneOf({{0, 4, 76}, {0, 2, 48}, {2, 2, 43}});
    const Score score = makeScore(tune, {PianoHand::Right, PianoHand::Left, PianoHand::Left});
    QCOMPARE(staffText(score, 0), QStringLiteral("4/4 E5:1"));
    QCOMPARE(staffText(score, 1), QStringLiteral("4/4 C3:2 G2:2"));
    // C3 lies below the middle line of a bass staff, which is D3, so a single voice turns its stem
    // up.
    QCOMPARE(score.bars.front().staves[1].voices.front().front().stem, Stem::Up);
  }
};

// The tests need no window system, so a core application is enough. The moc output is included
// below because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_GUILESS_MAIN(ScoreTest)
#include "test_score.moc"
