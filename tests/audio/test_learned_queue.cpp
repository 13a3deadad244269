// How the output's queue grows and settles, from the lateness of the server's requests
// and the underflows it reports; a deliberate pause is not a stall.
#include "audio/learned_queue.h"

#include <QStringList>
#include <QTest>

using namespace sonvirel;

class LearnedQueueTest : public QObject {
  Q_OBJECT

private slots:
  // Steps, at the time of the last "at": "late N" (a request N ms late), "block" (a
  // block handed over, nothing new reported), "dry" (the server ran dry while sound
  // played), "pause" (it ran dry during a deliberate pause, before this block),
  // "silence" (the output has gone silent).
  void decides_data() {
    QTest::addColumn<int>("startMs");
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QStringList>("decisions");
    QTest::newRow("the pause's own underflow is no fault")
        << 43 << "at 5000; late 3; pause; block; at 9000; pause; block" << QStringList{};
    QTest::newRow("a stall after a pause still counts")
        << 43 << "at 5000; late 40; pause; late 60; dry" << QStringList{"grew 60 101"};
    QTest::newRow("grows once to cover the worst lateness, with headroom")
        << 43 << "at 5000; late 12; late 30; late 5; dry" << QStringList{"grew 30 56"};
    QTest::newRow("grows by a quarter at least")
        << 43 << "at 5000; late 2; dry" << QStringList{"grew 2 54"};
    QTest::newRow("a cluster of underflows grows it once, a later one again")
        << 43 << "at 5000; late 30; dry; at 5300; late 50; dry; dry; at 6500; dry"
        << QStringList{"grew 30 56", "grew 50 86"};
    QTest::newRow("never beyond the longest")
        << 180 << "at 5000; late 500; dry; at 7000; dry" << QStringList{"grew 500 200"};
    QTest::newRow("shrinks only in silence after a clean stretch")
        << 100 << "at 30000; silence; at 46000; block; silence; silence"
        << QStringList{"shrank 75"};
    QTest::newRow("shrinks no further than the lateness since needs")
        << 100 << "at 46000; late 50; silence" << QStringList{"shrank 86"};
    QTest::newRow("the lateness seen holds it up in every later silence")
        << 100 << "at 46000; late 50; silence; at 92000; silence" << QStringList{"shrank 86"};
    QTest::newRow("never below the shortest")
        << 23 << "at 46000; silence" << QStringList{"shrank 22"};
    QTest::newRow("a growth starts the clean stretch anew")
        << 43 << "at 30000; late 30; dry; at 46000; silence" << QStringList{"grew 30 56"};
  }
  void decides() {
    QFETCH(int, startMs);
    QFETCH(QString, steps);
    QFETCH(QStringList, decisions);
    LearnedQueue queue(startMs, 0);
    std::int64_t now = 0;
    unsigned underflows = 0;
    QStringList decided;
    for (const QString& step : steps.split("; ")) {
      const QStringList words = step.split(' ');
      if (words[0] == "at") {
        now = words[1].toLongLong();
      } else if (words[0] == "late") {
        queue.requestCame(words[1].toDouble());
      } else if (words[0] == "silence") {
        if (const auto shrunk = queue.inSilence(now))
          decided << QString("shrank %1").arg(*shrunk);
      } else {
        QVERIFY2(words[0] == "block" || words[0] == "dry" || words[0] == "pause", qPrintable(step));
        if (words[0] != "block")
          ++underflows;
        if (const auto growth = queue.afterBlock(underflows, words[0] == "pause", now))
          decided << QString("grew %1 %2").arg(growth->latestRequestMs).arg(growth->queueMs);
      }
    }
    QCOMPARE(decided, decisions);
    if (!decisions.isEmpty())
      QCOMPARE(queue.queueMs(), decisions.last().section(' ', -1).toInt());
  }

  // Minutes of sound on a clock of the test's own: phrases of 20 s, a request every
  // 10 ms with the lateness given (round after round), 3 s of silence between.
  void settlesWithinMinutesOfSound_data() {
    QTest::addColumn<QList<double>>("lateness");
    QTest::addColumn<double>("mostMarginMs");
    QTest::addColumn<double>("leastMarginMs");
    QTest::newRow("a server that asks on time settles under 15 ms")
        << QList<double>{0, 1, 0.5, 2, 0} << 15.0 << 0.0;
    // As measured here: 24 to 40 ms, now and then 100 ms; today's margin is clean.
    QTest::newRow("this machine keeps the margin it starts with")
        << QList<double>{24, 31, 40, 28, 35, 26, 100, 33} << 1000.0
        << LearnedQueue::marginMs(LearnedQueue::DefaultMs);
  }
  void settlesWithinMinutesOfSound() {
    QFETCH(QList<double>, lateness);
    QFETCH(double, mostMarginMs);
    QFETCH(double, leastMarginMs);
    LearnedQueue queue(LearnedQueue::DefaultMs, 0);
    std::int64_t now = 0;
    qsizetype next = 0;
    while (now < 180'000) {
      for (const std::int64_t phraseEnd = now + 20'000; now < phraseEnd; now += 10) {
        queue.requestCame(lateness[next++ % lateness.size()]);
        QVERIFY(!queue.afterBlock(0, false, now)); // clean: no underflow
      }
      now += 3000;
      queue.inSilence(now);
      QVERIFY2(queue.marginMs() >= leastMarginMs,
               qPrintable(QString("a margin of %1 ms").arg(queue.marginMs())));
    }
    QVERIFY2(queue.marginMs() <= mostMarginMs,
             qPrintable(QString("a margin of %1 ms after three minutes").arg(queue.marginMs())));
  }

  // Two requests fit in the margin; the queue holds two periods more.
  void theAttributesFollowTheQueue() {
    const LearnedQueue queue(43, 0);
    QCOMPARE(queue.marginMs(), 43 - 2 * LearnedQueue::PeriodMs);
    QCOMPARE(queue.leastRequestMs(), queue.marginMs() / 2);
  }

  void startsWhereThisMachineSettled_data() {
    QTest::addColumn<int>("kept"); // -1: nothing kept
    QTest::addColumn<int>("startMs");
    QTest::newRow("nothing kept") << -1 << LearnedQueue::DefaultMs;
    QTest::newRow("kept") << 150 << 150;
    QTest::newRow("too short") << 5 << LearnedQueue::ShortestMs;
    QTest::newRow("too long") << 900 << LearnedQueue::LongestMs;
  }
  void startsWhereThisMachineSettled() {
    QFETCH(int, kept);
    QFETCH(int, startMs);
    QCOMPARE(startingQueueMs(kept < 0 ? std::nullopt : std::optional<int>(kept)), startMs);
  }
};

QTEST_APPLESS_MAIN(LearnedQueueTest)
#include "test_learned_queue.moc"
