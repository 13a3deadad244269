// Practice choices as the core takes them: checked against the chosen melody, a
// refused one leaving the previous in place; the chosen melody's bars, tracks and speed.
#include "player/melodies.h"
#include "support/core_fixture.h"
#include "support/guarded_test_main.h"

#include <QTest>

using namespace sonvirel;
using namespace sonvirel::test;

class CorePracticeTest : public QObject {
  Q_OBJECT

private slots:
  void aRefusedChoiceLeavesThePreviousOne() {
    CoreFixture f;
    f.start();
    f.core->chooseMelody(melodyEntry("Für Elise"));
    PracticeChoice loop;
    loop.loop = PracticeChoice::BarRange{1, 4};
    loop.tempoPercent = 60;
    QVERIFY(!f.core->choosePractice(loop));
    PracticeChoice tooFast = loop;
    tooFast.tempoPercent = 1000;
    const std::optional<PracticeRefusal> refusal = f.core->choosePractice(tooFast);
    QVERIFY(refusal);
    QCOMPARE(QString::fromStdString(refusal->english),
             QString("the tempo must be 25 to 200 percent, not 1000"));
    QCOMPARE(f.core->practiceChoice().tempoPercent, 60);
    QCOMPARE(f.core->practiceChoice().loop, loop.loop);
    // Nothing sounds for a choice.
    QCOMPARE(f.take(), QStringList());
  }

  void theChosenMelodysBarsAndSpeed() {
    CoreFixture f;
    f.start();
    f.core->chooseMelody(melodyEntry("Für Elise"));
    const Bars bars = f.core->melodyBars();
    QVERIFY(bars.size() > 100);
    QCOMPARE(bars.front().number, 0);
    QCOMPARE(bars.front().meter, (Meter{3, 8}));
    // An eighth of 360 ms at the first tone length.
    QCOMPARE(bars.at(1).startMs, 360.0);
    QCOMPARE(f.core->melodySpeed().percentOfOwn, 100);
    f.core->chooseToneLength(1080);
    QCOMPARE(qRound(f.core->melodySpeed().beatsPerMinute * 100), 11111);
    QCOMPARE(f.core->melodySpeed().percentOfOwn, 67);
    // A script has no track names.
    QVERIFY(f.core->melodyTrackNames().empty());
    f.core->chooseMelody(melodyEntry("Sound von PI"));
    QVERIFY(f.core->melodyBars().empty());
  }
};

GUARDED_TEST_MAIN(CorePracticeTest)
#include "test_core_practice.moc"
