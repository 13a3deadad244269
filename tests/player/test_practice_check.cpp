// Which practice choices fit a melody, and the speed the panel shows.
#include "notation/bar_grid.h"
#include "player/practice_check.h"
#include "player/practice_part.h"
#include "player/practice_speed.h"

#include <QTest>

using namespace sonvirel;

namespace {

// Eight bars of 3/4 at 120 a minute, with an upbeat bar 0, and two named tracks.
Tune eightBars() {
  Tune tune;
  // Bar 0 starts at quarter 0 and bar 1 at quarter 1, so the upbeat lasts one quarter; the 24
  // quarters from 1 to 25 make eight bars of three. At 500 ms a quarter that is 120 a minute.
  tune.bars = barGrid({{0, Meter{3, 4}}, {1, Meter{3, 4}}}, 25,
                      [](double quarters) { return quarters * 500; });
  // A note's last number is its index in this list, so the one note below belongs to "Rechte
  // Hand"; entry 0 has no name.
  tune.voiceNames = {"", "Rechte Hand", "Linke Hand"};
  tune.notes = {{0, 500, 60, 100, 1}};
  return tune;
}

PracticeChoice withTempo(int percent) {
  PracticeChoice c;
  c.tempoPercent = percent;
  return c;
}
PracticeChoice withLoop(int from, int to) {
  PracticeChoice c;
  c.loop = PracticeChoice::BarRange{from, to};
  return c;
}
PracticeChoice withTrack(const std::string& name) {
  PracticeChoice c;
  c.hand = PracticeChoice::Hand::Track;
  c.track = name;
  return c;
}

} // namespace

Q_DECLARE_METATYPE(PracticeChoice)

class PracticeCheckTest : public QObject {
  Q_OBJECT

private slots:
  void refusedOrNot_data() {
    QTest::addColumn<PracticeChoice>("choice");
    QTest::addColumn<bool>("withBars");
    QTest::addColumn<QString>("english"); // empty: it fits

    // Missing bars do not matter until a loop is asked for, as "a loop without bars" below shows.
    QTest::newRow("the defaults") << PracticeChoice{} << false << "";
    QTest::newRow("tempo 25") << withTempo(25) << true << "";
    QTest::newRow("tempo 200") << withTempo(200) << true << "";
    // The limits 25 and 200 are themselves allowed; 24 is the first value below them.
    QTest::newRow("tempo 24") << withTempo(24) << true
                              << "the tempo must be 25 to 200 percent, not 24";
    QTest::newRow("tempo 0") << withTempo(0) << true
                             << "the tempo must be 25 to 200 percent, not 0";
    QTest::newRow("tempo 1000") << withTempo(1000) << true
                                << "the tempo must be 25 to 200 percent, not 1000";
    QTest::newRow("the upbeat to the last bar") << withLoop(0, 8) << true << "";
    QTest::newRow("one bar") << withLoop(5, 5) << true << "";
    // Both bars exist, so it is the order alone that gets this loop refused.
    QTest::newRow("reversed") << withLoop(6, 5) << true
                              << "the loop's first bar 6 comes after its last bar 5";
    QTest::newRow("past the end") << withLoop(5, 9) << true
                                  << "the melody has bars 0 to 8; there is no bar 9";
    QTest::newRow("before the start")
        << withLoop(-1, 2) << true << "the melody has bars 0 to 8; there is no bar -1";
    // The same loop would fit the tune with its bars; without them there is no range to name, so
    // the text is a different one.
    QTest::newRow("a loop without bars")
        << withLoop(1, 1) << false << "this melody has no bars to loop";
    QTest::newRow("a named track") << withTrack("Linke Hand") << true << "";
    QTest::newRow("a track not there")
        << withTrack("Bass") << true << "the melody has no track 'Bass'";
    // Entry 0 of the tune's names is empty, so a plain search would find a match; the empty name
    // must be refused all the same.
    QTest::newRow("an unnamed track is no name")
        << withTrack("") << true << "the melody has no track ''";
  }
  void refusedOrNot() {
    QFETCH(PracticeChoice, choice);
    QFETCH(bool, withBars);
    QFETCH(QString, english);
    Tune tune = eightBars();
    if (!withBars)
      tune.bars.clear();
    const std::optional<PracticeRefusal> refusal = practiceRefusal(choice, tune);
    // A choice that fits gives a null QString, which compares equal to the table's empty text, so
    // one comparison covers both outcomes.
    QCOMPARE(refusal ? QString::fromStdString(refusal->english) : QString(), english);
    if (refusal)
      QVERIFY(!refusal->german.empty());
  }

  void theGermanSaysWhat() {
    QCOMPARE(QString::fromStdString(practiceRefusal(withLoop(5, 9), eightBars())->german),
             QString("Die Melodie hat die Takte 0 bis 8; Takt 9 gibt es nicht."));
    QCOMPARE(QString::fromStdString(practiceRefusal(withTrack("Bass"), eightBars())->german),
             QString("Die Melodie hat keine Spur \u201EBass\u201C."));
  }

  // The tone length and the practice tempo multiply; the beat is the metronome's.
  void theSpeedShown_data() {
    QTest::addColumn<bool>("withBars");
    QTest::addColumn<int>("toneLength");
    QTest::addColumn<int>("percent");
    QTest::addColumn<double>("bpm");
    QTest::addColumn<int>("ofOwn");
    // With bars, the speed is 120 * 720 / tone length * percent / 100. For 1200 at 25 % that is
    // 120 * 0.6 * 0.25 = 18 beats, and 0.6 * 25 = 15 percent of the tune's own speed.
    QTest::newRow("its own") << true << 720 << 100 << 120.0 << 100;
    QTest::newRow("half speed") << true << 720 << 50 << 60.0 << 50;
    QTest::newRow("50 % at 720 is 1440 at 100 %") << true << 1440 << 100 << 60.0 << 50;
    QTest::newRow("the longest tone length, slowest") << true << 1200 << 25 << 18.0 << 15;
    QTest::newRow("the shortest, fastest") << true << 400 << 200 << 432.0 << 360;
    QTest::newRow("no bars: the tone length is the beat") << false << 720 << 100 << 83.333 << 100;
    // Without bars a beat lasts 960 ms, so 62.5 a minute, halved to 31.25; 720 / 960 of 50 % is
    // 37.5, shown as 38.
    QTest::newRow("no bars, slower") << false << 960 << 50 << 31.25 << 38;
  }
  void theSpeedShown() {
    QFETCH(bool, withBars);
    QFETCH(int, toneLength);
    QFETCH(int, percent);
    QFETCH(double, bpm);
    QFETCH(int, ofOwn);
    Tune tune = eightBars();
    if (!withBars)
      tune.bars.clear();
    const PracticeSpeed speed = practiceSpeed(tune, toneLength, percent);
    // The table's 83.333 is a shortened 60000 / 720, so the beats need a tolerance; the percentage
    // is a whole number and must match exactly.
    QVERIFY2(std::abs(speed.beatsPerMinute - bpm) < 0.001,
             qPrintable(QString::number(speed.beatsPerMinute)));
    QCOMPARE(speed.percentOfOwn, ofOwn);
  }

  // The pupil's part: one flag per note.
  void thePupilsPart() {
    Tune tune;
    // Three notes struck together, one per track from high to low, so that each choice below gives
    // a different set of flags.
    tune.notes = {{0, 100, 72, 100, 1}, {0, 100, 64, 100, 2}, {0, 100, 48, 100, 3}};
    tune.voiceNames = {"", "Melodie", "Mitte", "Bass"};
    using Flags = std::vector<bool>;
    // Untouched, the highest voice, as play-along has always taken it.
    QCOMPARE(pupilNotesFor(tune, PracticeChoice{}), (Flags{true, false, false}));
    PracticeChoice c;
    c.hand = PracticeChoice::Hand::Both;
    QCOMPARE(pupilNotesFor(tune, c), (Flags{true, true, true}));
    c.hand = PracticeChoice::Hand::Left;
    QCOMPARE(pupilNotesFor(tune, c), (Flags{false, false, true}));
    // The right hand by the split, once anything is chosen: here a slower tempo.
    c.hand = PracticeChoice::Hand::Right;
    // The changed tempo matters here: the right hand now takes 64 as well as 72, while the
    // untouched choice gave the pupil 72 alone.
    c.tempoPercent = 90;
    QCOMPARE(pupilNotesFor(tune, c), (Flags{true, true, false}));
    c.hand = PracticeChoice::Hand::Track;
    c.track = "Mitte";
    QCOMPARE(pupilNotesFor(tune, c), (Flags{false, true, false}));
  }

  void aCompoundMeterCountsItsDottedBeats() {
    Tune tune;
    tune.bars = barGrid({{0, Meter{6, 8}}}, 3, [](double q) { return q * 500; });
    // A beat of 6/8 is a dotted quarter, 1.5 * 500 = 750 ms, and 60000 / 750 is 80; counting plain
    // quarters would give 120.
    QCOMPARE(practiceSpeed(tune, 720, 100).beatsPerMinute, 80.0);
  }
};

QTEST_GUILESS_MAIN(PracticeCheckTest)
#include "test_practice_check.moc"
