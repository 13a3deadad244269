// Waits end at their time, never before it, and a melody's moments keep its tempo.
#include "platform/pace.h"
#include "platform/waits.h"

#include <QTest>
#include <chrono>
#include <vector>

using namespace sonvirel;

namespace {

// A clock that only the waits move, and by exactly what they were asked; work done
// between waits moves it by hand.
class SteppedWaits final : public Waits {
public:
  void pumpMessages() override {}
  void awaitInput(int) override {}
  std::int64_t nowMs() override { return nowMs_; }
  std::int64_t nowMs_ = 1000;
  std::vector<int> slept;

protected:
  void sleep(int ms) override {
    slept.push_back(ms);
    nowMs_ += ms;
  }
};

} // namespace

class WaitsTimingTest : public QObject {
  Q_OBJECT

private slots:
  void aWaitNeverEndsEarly_data() {
    QTest::addColumn<int>("ms");
    for (int ms : {1, 2, 3, 7, 20})
      QTest::addRow("%d ms", ms) << ms;
  }
  void aWaitNeverEndsEarly() {
    QFETCH(int, ms);
    SystemWaits waits;
    // Many rounds: a wait cut to whole milliseconds ended early in most of them.
    for (int round = 0; round < 20; ++round) {
      const auto start = std::chrono::steady_clock::now();
      waits.wait(ms);
      const auto took = std::chrono::steady_clock::now() - start;
      QVERIFY2(took >= std::chrono::milliseconds(ms),
               qPrintable(
                   QString("took %1 us")
                       .arg(std::chrono::duration_cast<std::chrono::microseconds>(took).count())));
    }
  }

  void waitingUntilAMomentPastWaitsNotAtAll() {
    SteppedWaits waits;
    waits.waitUntil(999);
    waits.waitUntil(1000);
    waits.waitUntil(1005);
    QCOMPARE(waits.slept, std::vector<int>{5});
  }

  void theWorkBetweenWaitsDoesNotAddUp() {
    // Each note takes 3 ms to send and show: its wait is that much shorter, and the
    // melody ends when its lengths add up to, not 3 ms later per note.
    SteppedWaits waits;
    Pace pace(waits);
    for (int note = 0; note < 4; ++note) {
      waits.nowMs_ += 3;
      pace.waitFor(150);
    }
    QCOMPARE(waits.slept, (std::vector<int>{147, 147, 147, 147}));
    QCOMPARE(waits.nowMs_, 1000 + 4 * 150);
  }

  void aHoldUpMovesTheLaterMomentsInsteadOfHurrying() {
    // A key held for 800 ms between two notes: the melody goes on 150 ms after it, as
    // it would have after a note of its own, rather than playing its next notes at once.
    SteppedWaits waits;
    Pace pace(waits);
    pace.waitFor(150);
    waits.nowMs_ += 800;
    pace.waitFor(150);
    pace.waitFor(150);
    QCOMPARE(waits.slept, (std::vector<int>{150, 150, 150}));
  }

  void aMomentAtAFileEventKeepsItsPlaceFromTheStart() {
    SteppedWaits waits;
    Pace pace(waits);
    QCOMPARE(pace.dueAt(250), 1250);
    waits.nowMs_ += 40; // late, but not held up: the next moment stays where it was
    QCOMPARE(pace.dueAt(500), 1500);
    QCOMPARE(pace.dueAt(400), 1500); // never back in time
  }
};

QTEST_GUILESS_MAIN(WaitsTimingTest)

#include "test_waits_timing.moc"
