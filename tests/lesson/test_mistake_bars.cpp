// Where a pass went wrong: the bars named in the result line and the passage offered to
// practise next, from hand-made results as the play-along judges them.
#include "lesson/mistake_bars.h"

#include <QTest>

using namespace sonvirel;
using Judged = PracticeResult::Judged;
using Timing = Judged::Timing;
using BarRange = PracticeChoice::BarRange;

Q_DECLARE_METATYPE(std::vector<Judged>)
Q_DECLARE_METATYPE(std::optional<BarRange>)

namespace {

Judged right(int bar) { return {bar, 0, Timing::None}; }
Judged wrong(int bar, int keys) { return {bar, keys, Timing::None}; }
Judged timed(int bar, Timing timing) { return {bar, 0, timing}; }

} // namespace

class MistakeBarsTest : public QObject {
  Q_OBJECT

private slots:
  void barsAndPassage_data() {
    QTest::addColumn<std::vector<Judged>>("judged");
    QTest::addColumn<QString>("line");
    QTest::addColumn<std::optional<BarRange>>("passage");
    QTest::addColumn<QString>("offer");
    const QString clean = "Richtig beim ersten Versuch: 3 von 3 · Zeit: 0:05";
    const QString head = "Richtig beim ersten Versuch: 3 von 3 · Zeit: 0:05 · ";

    QTest::newRow("no mistakes") << std::vector<Judged>{right(1), right(1), right(2)} << clean
                                 << std::optional<BarRange>() << QString();
    // A wrong key struck before the right one: judged once, with its wrong key.
    QTest::newRow("wrong key before the right one")
        << std::vector<Judged>{right(1), wrong(2, 1), right(3)} << head + "Fehler in Takt 2"
        << std::optional<BarRange>(BarRange{2, 2}) << "Takt 2 üben?";
    // A chord with one wrong key among its right ones is one step with one wrong key.
    QTest::newRow("chord with one wrong key")
        << std::vector<Judged>{right(1), right(4), wrong(5, 1)} << head + "Fehler in Takt 5"
        << std::optional<BarRange>(BarRange{5, 5}) << "Takt 5 üben?";
    // In time: missed and late notes are mistakes, early ones and those on time not.
    QTest::newRow("missed in time")
        << std::vector<Judged>{timed(1, Timing::OnTime), timed(2, Timing::Missed),
                               timed(3, Timing::Early)}
        << head + "Fehler in Takt 2" << std::optional<BarRange>(BarRange{2, 2}) << "Takt 2 üben?";
    QTest::newRow("late in time") << std::vector<Judged>{timed(6, Timing::Late),
                                                         timed(7, Timing::OnTime),
                                                         timed(8, Timing::Late)}
                                  << head + "Fehler in Takt 6 und 8"
                                  << std::optional<BarRange>(BarRange{6, 6}) << "Takt 6 üben?";
    // A loop of bars 5 to 8: mistakes on its first and its last bar are both named;
    // the passage is the bar with more of them, not the loop's run across the gap.
    QTest::newRow("loop's first and last bar")
        << std::vector<Judged>{wrong(5, 1), right(6), right(7), wrong(8, 2)}
        << head + "Fehler in Takt 5 und 8" << std::optional<BarRange>(BarRange{8, 8})
        << "Takt 8 üben?";
    // The example of the readout: three bars, the neighbours 7 and 8 together weigh most.
    QTest::newRow("neighbours together")
        << std::vector<Judged>{wrong(3, 2), wrong(7, 1), wrong(8, 2)}
        << head + "Fehler in Takt 3, 7 und 8" << std::optional<BarRange>(BarRange{7, 8})
        << "Takte 7–8 üben?";
    // A tie goes to the earlier passage.
    QTest::newRow("tie goes to the earlier")
        << std::vector<Judged>{wrong(2, 1), wrong(9, 1)} << head + "Fehler in Takt 2 und 9"
        << std::optional<BarRange>(BarRange{2, 2}) << "Takt 2 üben?";
    // A long run of bars with mistakes: the four where they are thickest.
    QTest::newRow("long run, at most four bars")
        << std::vector<Judged>{wrong(1, 1), wrong(2, 1), wrong(3, 3),
                               wrong(4, 1), wrong(5, 2), wrong(6, 1)}
        << head + "Fehler in Takt 1, 2, 3, 4, 5 und 6" << std::optional<BarRange>(BarRange{2, 5})
        << "Takte 2–5 üben?";
    QTest::newRow("upbeat") << std::vector<Judged>{wrong(0, 1), wrong(1, 1), right(2)}
                            << head + "Fehler im Auftakt und in Takt 1"
                            << std::optional<BarRange>(BarRange{0, 1})
                            << "Auftakt bis Takt 1 üben?";
    // A tune without bars: every note in bar 0, nothing known of where.
    QTest::newRow("no bars known") << std::vector<Judged>{wrong(0, 1), right(0), right(0)} << clean
                                   << std::optional<BarRange>() << QString();
  }
  void barsAndPassage() {
    QFETCH(std::vector<Judged>, judged);
    QFETCH(QString, line);
    QFETCH(std::optional<BarRange>, passage);
    QFETCH(QString, offer);
    const PracticeResult result{3, 3, 5400, judged};
    QCOMPARE(QString::fromStdString(lessonResultText(result)), line);
    const std::optional<BarRange> offered = passageToPractise(mistakesByBar(result));
    QCOMPARE(offered, passage);
    QCOMPARE(offered ? QString::fromStdString(passageOfferText(*offered)) : QString(), offer);
  }

  // The count per bar, as the record keeps it: each wrong key, each missed or late note.
  void countsPerBar() {
    const PracticeResult result{
        1,
        5,
        1000,
        {wrong(3, 2), timed(3, Timing::Missed), {3, 1, Timing::Late}, right(4), wrong(4, 1)}};
    const std::vector<BarMistakes> expected{{3, 5}, {4, 1}};
    QCOMPARE(mistakesByBar(result), expected);
  }
};

QTEST_GUILESS_MAIN(MistakeBarsTest)
#include "test_mistake_bars.moc"
