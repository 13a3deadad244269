// Every event sounds one steady delay after it was made: the moments the blocks begin at.
#include "audio/block_clock.h"

#include <QTest>

using namespace sonvirel;

namespace {

constexpr std::int64_t Ms = 1'000'000;
constexpr std::int64_t AheadNs = 50 * Ms;
// 480 frames at 48 kHz.
constexpr int TenMs = 480;

} // namespace

class BlockClockTest : public QObject {
  Q_OBJECT

private slots:
  void theFirstBlockBeginsTheDelayBeforeNow() {
    // A note made now falls 50 ms into the new stream: the silence before it is the
    // delay that every later note waits too.
    BlockClock clock(48000);
    QCOMPARE(clock.next(1000 * Ms, TenMs, AheadNs), 950 * Ms);
  }

  void blocksFollowOneAnotherWhereverTheRequestsCutThem() {
    // The server asks for a whole queue at once, then for pieces as it plays: the
    // blocks' moments follow the frames, not the moments they were rendered at.
    BlockClock clock(48000);
    QCOMPARE(clock.next(1000 * Ms, 5 * TenMs, AheadNs), 950 * Ms);
    QCOMPARE(clock.next(1001 * Ms, TenMs, AheadNs), 1000 * Ms);
    QCOMPARE(clock.next(1013 * Ms, 333, AheadNs), 1010 * Ms);
    QCOMPARE(clock.next(1020 * Ms, TenMs, AheadNs), 1010 * Ms + 333 * Ms / 48);
  }

  void aStreamAfterAPauseStartsAgainAtNow() {
    // Out of a pause in silence the frontier lies far behind: the new stream begins
    // with the same delay before its first note as the first stream did.
    BlockClock clock(48000);
    clock.next(1000 * Ms, TenMs, AheadNs);
    QCOMPARE(clock.next(5000 * Ms, TenMs, AheadNs), 4950 * Ms);
    QCOMPARE(clock.next(5001 * Ms, TenMs, AheadNs), 4960 * Ms);
  }

  void aLateRequestMovesNothing() {
    // The server asks 30 ms after the frontier passed, while it still plays from its own
    // buffer: nothing was lost, and the next block follows the last one.
    BlockClock clock(48000);
    clock.next(1000 * Ms, TenMs, AheadNs);
    QCOMPARE(clock.next(1040 * Ms, TenMs, AheadNs), 960 * Ms);
    // Past the whole queue the stream has run dry: it starts again.
    QCOMPARE(clock.next(1200 * Ms, TenMs, AheadNs), 1150 * Ms);
  }

  void aPauseStartsAgainOnlyOnceItsQueueHasPlayed() {
    BlockClock clock(48000);
    clock.next(1000 * Ms, 3 * TenMs, AheadNs); // the frontier at 1030 ms
    // Woken with the queue still playing: the note follows what is queued.
    QCOMPARE(clock.next(1020 * Ms, TenMs, AheadNs, true), 980 * Ms);
    // Woken after it has played: a new stream.
    QCOMPARE(clock.next(1045 * Ms, TenMs, AheadNs, true), 995 * Ms);
  }

  void framesAddUpWithoutRounding() {
    // A minute of blocks of 7 frames (each 145.83 us) ends where a minute of sound does.
    BlockClock clock(48000);
    const std::int64_t now = 1000 * Ms;
    constexpr int Blocks = 48000 * 60 / 7;
    for (int i = 0; i < Blocks; ++i)
      clock.next(now, 7, 0);
    const std::int64_t expected = now + std::int64_t(Blocks) * 7 * 1'000'000'000 / 48000;
    QVERIFY(std::llabs(clock.next(now, 7, 0) - expected) < 1000);
  }
};

QTEST_GUILESS_MAIN(BlockClockTest)

#include "test_block_clock.moc"
