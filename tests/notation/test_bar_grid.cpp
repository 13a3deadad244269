// Bars from meters, and where the metronome clicks in them.
#include "notation/bar_grid.h"

#include <QStringList>
#include <QTest>

using namespace sonvirel;

namespace {

// Joined text lets a failed comparison print both lists whole. QString::number keeps six
// significant digits, so rounding noise such as 100.0000001 still reads "100".
QString numbers(const std::vector<double>& ms) {
  QStringList list;
  for (double m : ms)
    list << QString::number(m);
  return list.join(' ');
}

// A quarter is 100 ms.
double tenthSeconds(double quarters) { return quarters * 100; }

} // namespace

class BarGridTest : public QObject {
  Q_OBJECT

private slots:
  void clicksFallOnTheBeats_data() {
    QTest::addColumn<int>("beats");
    QTest::addColumn<int>("unit");
    QTest::addColumn<QString>("clicks");

    QTest::newRow("4/4: every quarter") << 4 << 4 << "0 100 200 300";
    QTest::newRow("3/8 is simple: every eighth") << 3 << 8 << "0 50 100";
    QTest::newRow("6/8: two dotted quarters") << 6 << 8 << "0 150";
    QTest::newRow("12/8: four") << 12 << 8 << "0 150 300 450";
    QTest::newRow("2/2: every half") << 2 << 2 << "0 200";
  }
  void clicksFallOnTheBeats() {
    QFETCH(int, beats);
    QFETCH(int, unit);
    QFETCH(QString, clicks);
    // The length of 0.1 quarter is only 10 ms, yet one whole bar must come back: a bar once begun
    // is completed.
    const Bars bars = barGrid({{0, Meter{beats, unit}}}, 0.1, tenthSeconds);
    QCOMPARE(bars.size(), std::size_t{1});
    QCOMPARE(numbers(beatStartsMs(bars.front())), clicks);
  }

  void anUpbeatIsBarZeroWithItsBeatsBeforeTheBarLine() {
    // 6/8 with an upbeat of four eighths: its second eighth is the second beat.
    const Bars bars = barGrid({{0, Meter{6, 8}}, {2, Meter{6, 8}}}, 5, tenthSeconds);
    QCOMPARE(bars.size(), std::size_t{2});
    QCOMPARE(bars[0].number, 0);
    QCOMPARE(numbers(bars[0].unitStartsMs), QString("0 50 100 150"));
    // Beats are counted back from the bar line: 200 - 150 = 50 ms. The one before would fall at
    // -100, outside the bar.
    QCOMPARE(numbers(beatStartsMs(bars[0])), QString("50"));
    QCOMPARE(bars[1].number, 1);
    QCOMPARE(bars[1].startMs, 200.0);
  }

  // An absurd file's meters cost a bounded grid: ten hours of 64/64 bars.
  void absurdMetersAreBounded() {
    const Bars bars = barGrid({{0, Meter{64, 64}}}, 72'000, tenthSeconds);
    std::size_t units = 0;
    for (const Bar& b : bars)
      units += b.unitStartsMs.size();
    // 72,000 quarters hold 1,152,000 sixty-fourths, so the cap has to cut this grid. The extra 64
    // leaves room for one whole bar.
    QVERIFY(units <= 1'000'064);
    QVERIFY(barGrid({{0, Meter{0, 4}}, {0, Meter{3, 0}}}, 4, tenthSeconds).front().meter ==
            (Meter{4, 4}));
  }

  void aMomentFindsItsBar() {
    const Bars bars = barGrid({}, 12, tenthSeconds);
    QCOMPARE(bars.size(), std::size_t{3});
    // Moments outside the grid are clamped: -5 gives the first bar and 5000 the last. A moment
    // exactly on a bar line, 400, belongs to the bar starting there.
    QCOMPARE(barAt(bars, -5)->number, 1);
    QCOMPARE(barAt(bars, 400)->number, 2);
    QCOMPARE(barAt(bars, 1199)->number, 3);
    QCOMPARE(barAt(bars, 5000)->number, 3);
    QVERIFY(barAt(Bars{}, 0) == nullptr);
  }
};

QTEST_GUILESS_MAIN(BarGridTest)
#include "test_bar_grid.moc"
