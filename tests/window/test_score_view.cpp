// The score view as a screen reader and the pupil meet it: which bar it shows first as
// the tune goes on, which notes it marks amber, and its accessible name, which says the
// next note and its bar in German ("Takt 2: E5").
#include "window/score_view.h"

#include <QAccessible>
#include <QTest>

using namespace sonvirel;

namespace {

constexpr double Quarter = 500;

// Two bars of 4/4: the right hand C5 D5 E5 F5 | E5+G5 (a chord) C5 Es5 H4, the left a
// whole note in each bar.
Tune twoBars() {
  Tune tune;
  tune.key = KeySignature{};
  const struct {
    double start;
    int note;
  } right[] = {{0, 72}, {1, 74}, {2, 76}, {3, 77}, {4, 76}, {4, 79}, {5, 72}, {6, 75}, {7, 71}};
  for (const auto& n : right)
    tune.notes.push_back({n.start * Quarter, Quarter, static_cast<NoteNumber>(n.note), 100, 1});
  tune.notes.push_back({0, 4 * Quarter, 48, 100, 2});
  tune.notes.push_back({4 * Quarter, 4 * Quarter, 43, 100, 2});
  std::stable_sort(tune.notes.begin(), tune.notes.end(), [](const TuneNote& a, const TuneNote& b) {
    return a.startMs != b.startMs ? a.startMs < b.startMs : a.note > b.note;
  });
  for (int b = 0; b < 2; ++b) {
    Bar bar{b + 1, {4, 4}, b * 4 * Quarter, (b + 1) * 4 * Quarter, {}};
    for (int u = 0; u < 4; ++u)
      bar.unitStartsMs.push_back(bar.startMs + u * Quarter);
    tune.bars.push_back(bar);
  }
  return tune;
}

} // namespace

class ScoreViewTest : public QObject {
  Q_OBJECT

private slots:
  // Played to the pupil: the next right-hand onset from where the tune stands.
  void saysTheNextNoteAndItsBar_data() {
    QTest::addColumn<double>("atMs");
    QTest::addColumn<int>("bar"); // shown first, counted from 0
    QTest::addColumn<QString>("said");
    QTest::newRow("at the start") << 0.0 << 0 << "Takt 1: C5";
    QTest::newRow("on the third beat") << 2 * Quarter << 0 << "Takt 1: E5";
    QTest::newRow("a chord, low to high") << 4 * Quarter << 1 << "Takt 2: E5, G5";
    QTest::newRow("E-flat in C major") << 6 * Quarter << 1 << "Takt 2: Es5";
    QTest::newRow("B natural is H") << 7 * Quarter << 1 << "Takt 2: H4";
  }
  void saysTheNextNoteAndItsBar() {
    QFETCH(double, atMs);
    QFETCH(int, bar);
    QFETCH(QString, said);
    QWidget window;
    ScoreView view(&window, {0, 0, 940, 280});
    view.showTune(twoBars());
    view.showTuneAt(atMs);
    QCOMPARE(static_cast<int>(view.currentBar()), bar);
    QCOMPARE(view.accessibleName(), said);
    QCOMPARE(QAccessible::queryAccessibleInterface(&view)->text(QAccessible::Name), said);
  }

  // In play-along: the pupil's next keys, each its first note from where the tune
  // stands, amber; the same key later in the piece is not.
  void marksThePupilsNextNotes() {
    QWidget window;
    ScoreView view(&window, {0, 0, 940, 280});
    const Tune tune = twoBars();
    view.showTune(tune);
    view.showTuneAt(3 * Quarter);
    view.showNextKey(76, true);
    view.showNextKey(79, true);
    std::vector<std::uint32_t> expected;
    for (std::uint32_t i = 0; i < tune.notes.size(); ++i)
      if (tune.notes[i].startMs == 4 * Quarter && tune.notes[i].note != 43)
        expected.push_back(i);
    QCOMPARE(view.markedNotes(), expected);
    QCOMPARE(view.accessibleName(), QStringLiteral("Takt 2: E5, G5"));
    view.showNextKey(76, false);
    view.showNextKey(79, false);
    QVERIFY(view.markedNotes().empty());
  }

  // "Stop": the view hides, and says nothing more.
  void endsHidden() {
    QWidget window;
    ScoreView view(&window, {0, 0, 940, 280});
    window.show();
    view.showTune(twoBars());
    QVERIFY(view.isVisible());
    view.end();
    QVERIFY(!view.isVisible());
    QVERIFY(view.accessibleName().isEmpty());
  }
};

QTEST_MAIN(ScoreViewTest)
#include "test_score_view.moc"
