// Play-along in time: each of the pupil's notes judged on time, early, late, wrong or
// missed, within windows that fit the tempo.
#include "player/in_time_judge.h"

#include <QStringList>
#include <QTest>

using namespace sonvirel;

namespace {

// A quarter of 500 ms: on time within 62.5 ms, counted within 250 ms.
const InTimeWindows quarterAt120 = inTimeWindows(500);

// C4 in bar 1 at 1000 ms, the chord E4 G4 at 1500, D4 in bar 2 at 2000.
const std::vector<InTimeStep> steps{{1000, {60}, 1}, {1500, {64, 67}, 1}, {2000, {62}, 2}};

// Flattens the judgements into one line, in step order, so that a failed comparison shows the
// whole outcome. An entry is the bar, the timing and, if there are any, the count of wrong keys:
// "1 missed wrong 1".
QString judgedText(const std::vector<PracticeResult::Judged>& judged) {
  QStringList out;
  for (const PracticeResult::Judged& j : judged) {
    using Timing = PracticeResult::Judged::Timing;
    const char* timing = j.timing == Timing::OnTime   ? "on time"
                         : j.timing == Timing::Early  ? "early"
                         : j.timing == Timing::Late   ? "late"
                         : j.timing == Timing::Missed ? "missed"
                                                      : "none";
    // With no wrong keys an empty string still has to fill %3, or the marker would stay in the
    // text.
    out << QString("%1 %2%3").arg(j.bar).arg(timing).arg(
        j.wrongKeys ? QString(" wrong %1").arg(j.wrongKeys) : QString());
  }
  return out.join(", ");
}

} // namespace

// Lets a data table carry strikes as a column; the macro has to stand outside any namespace.
Q_DECLARE_METATYPE(std::vector<Strike>)

class InTimeJudgeTest : public QObject {
  Q_OBJECT

private slots:
  void windowsFitTheTempo() {
    QCOMPARE(quarterAt120.onTimeMs, 62.5);
    QCOMPARE(quarterAt120.outerMs, 250.0);
    QCOMPARE(inTimeWindows(2000).onTimeMs, 120.0); // slow: no wider than 120 ms
    // An eighth of the quarter, as 62.5 is of 500, would be only 25 ms here.
    QCOMPARE(inTimeWindows(200).onTimeMs, 40.0);   // fast: no narrower than 40 ms
    // Half the quarter would be 100 ms, so the outer window has a lower limit too.
    QCOMPARE(inTimeWindows(200).outerMs, 120.0);
  }

  // A strike is its time in ms, then its key. The expected text has one entry per step, so the
  // chord's two keys share one.
  void judged_data() {
    QTest::addColumn<std::vector<Strike>>("strikes");
    QTest::addColumn<QString>("judged");
    QTest::newRow("all on time, the chord's keys apart within the window")
        << std::vector<Strike>{{1010, 60}, {1490, 64}, {1550, 67}, {2000, 62}}
        << "1 on time, 1 on time, 2 on time";
    QTest::newRow("early and late")
        << std::vector<Strike>{{900, 60}, {1500, 64}, {1500, 67}, {2100, 62}}
        << "1 early, 1 on time, 2 late";
    // E4 is 60 ms early, still on time; G4 is 100 ms late, and that decides for the chord.
    QTest::newRow("a chord by its key furthest off")
        << std::vector<Strike>{{1000, 60}, {1440, 64}, {1600, 67}, {2000, 62}}
        << "1 on time, 1 late, 2 on time";
    // The G4 that was struck does not save the chord, but it is no wrong key either.
    QTest::newRow("a key of the chord missing, the last note missed")
        << std::vector<Strike>{{1000, 60}, {1500, 67}} << "1 on time, 1 missed, 2 missed";
    QTest::newRow("a wrong key instead, one beside the right one")
        << std::vector<Strike>{{1000, 61}, {1500, 64}, {1500, 67}, {1990, 63}, {2000, 62}}
        << "1 missed wrong 1, 1 on time, 2 on time wrong 1";
    // 700 is 300 ms before the first note, outside the 250 ms window.
    QTest::newRow("too early to count is wrong, at the nearest note")
        << std::vector<Strike>{{700, 60}, {1500, 64}, {1500, 67}, {2000, 62}}
        << "1 missed wrong 1, 1 on time, 2 on time";
    // The second strike is only 100 ms off, but the first has already taken the note.
    QTest::newRow("struck twice: the second is wrong")
        << std::vector<Strike>{{1000, 60}, {1100, 60}, {1500, 64}, {1500, 67}, {2000, 62}}
        << "1 on time wrong 1, 1 on time, 2 on time";
    QTest::newRow("nothing played") << std::vector<Strike>{} << "1 missed, 1 missed, 2 missed";
  }
  void judged() {
    QFETCH(std::vector<Strike>, strikes);
    QFETCH(QString, judged);
    QCOMPARE(judgedText(judgeInTime(steps, strikes, quarterAt120)), judged);
  }

  void theResultLineCountsThemInGerman() {
    // C4 is 100 ms early, 61 is wrong, the chord is on time and D4 is missing: each step counts
    // once, so the total is 3, not 4 keys.
    const std::vector<Strike> some{{900, 60}, {1000, 61}, {1500, 64}, {1500, 67}};
    QCOMPARE(
        QString::fromStdString(
            practiceResultText(inTimeResult(judgeInTime(steps, some, quarterAt120), 2000))),
        QString("Im Takt: 1 von 3 \u00B7 zu fr\u00FCh: 1 \u00B7 zu sp\u00E4t: 0 \u00B7 verpasst: 1 "
                "\u00B7 falsche Tasten: 1"));
    QCOMPARE(
        QString::fromStdString(
            practiceResultText(inTimeResult(judgeInTime(steps, {}, quarterAt120), 2000))),
        QString("Im Takt: 0 von 3 \u00B7 zu fr\u00FCh: 0 \u00B7 zu sp\u00E4t: 0 \u00B7 verpasst: 3 "
                "\u00B7 falsche Tasten: 0"));
  }
};

QTEST_GUILESS_MAIN(InTimeJudgeTest)
#include "test_in_time_judge.moc"
