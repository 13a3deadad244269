// A termination signal reaches the event loop, and from then on no wait blocks.
#include "platform/termination_signals.h"
#include "platform/waits.h"

#include <QCoreApplication>
#include <QTest>
#include <csignal>

using namespace sonvirel;

class TerminationSignalsTest : public QObject {
  Q_OBJECT

private slots:
  void eachSignalReachesTheEventLoopAndEndsEveryWait() {
    int received = 0;
    const TerminationSignals termination([&] { ++received; });
    QVERIFY(!terminationSignalled());
    for (int sig : {SIGTERM, SIGINT, SIGHUP}) {
      const int before = received;
      std::raise(sig); // the process goes on: the handler only records it
      QTRY_COMPARE(received, before + 1);
    }
    QVERIFY(terminationSignalled());
    // Were it to block, this wait alone would outlast the test's time limit.
    SystemWaits waits;
    waits.wait(3'600'000);
  }
};

QTEST_GUILESS_MAIN(TerminationSignalsTest)

#include "test_termination_signals.moc"
