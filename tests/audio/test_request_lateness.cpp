// How late the server's requests come, as the queue learns it: what lasts of the last
// request, what our rendering takes, and which waits are no lateness at all.
#include "audio/request_lateness.h"

#include <QRegularExpression>
#include <QStringList>
#include <QTest>

using namespace sonvirel;

class RequestLatenessTest : public QObject {
  Q_OBJECT

private slots:
  // Steps: "A R D" (a request for R ms, asked at A, answered at D), "restart" (a new
  // stream, or out of a pause), "dry" (the server reported that it ran dry), "started T"
  // (it reported that it began playing at T). For each
  // request, its lateness or "-" when there is no measure.
  void measures_data() {
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QStringList>("lateness");
    QTest::newRow("on time") << "0 37.7 1; 39.8 21.3 40; 62.2 16.3 62.4"
                             << QStringList{"-", "1.3", "1.3"};
    QTest::newRow("a late request counts, our rendering of it included")
        << "0 37.7 1; 40 21.3 40.2; 61 16.3 90" << QStringList{"-", "1.5", "28.7"};
    // Playing starts only once the first fill is in: however long it took to render,
    // as when the soundfont still loads, nothing was late.
    QTest::newRow("the start's first fill is no lateness")
        << "0 37.7 20.8; 61.7 21.3 61.9; 84.7 16.3 84.8" << QStringList{"-", "3.4", "1.8"};
    QTest::newRow("out of a pause the refill is no lateness")
        << "0 37.7 1; 40 21.3 40.2; restart; 5000 32 5030; 5050 21.3 5050.2"
        << QStringList{"-", "1.5", "-", "0"};
    // The server waits for the queue to fill again before it plays on.
    QTest::newRow("after running dry, playing starts again with the refill")
        << "0 37.7 1; 40 21.3 40.2; 100 43 140; dry; 162 21.3 162.2"
        << QStringList{"-", "1.5", "78.7", "0"};
    QTest::newRow("a server that begins playing late is not late")
        << "0 37.7 0.5; started 22; 59.7 21.3 59.9; 81.6 15 81.8" << QStringList{"-", "0.2", "0.8"};
    QTest::newRow("a start reported long ago changes nothing")
        << "0 37.7 1; 40 21.3 40.2; started 3; 61 16.3 90" << QStringList{"-", "1.5", "28.7"};
  }
  void measures() {
    QFETCH(QString, steps);
    QFETCH(QStringList, lateness);
    RequestLateness measure;
    QStringList measured;
    for (const QString& step : steps.split("; ")) {
      if (step == "restart") {
        measure.restart();
      } else if (step == "dry") {
        measure.ranDry();
      } else if (step.startsWith("started ")) {
        measure.startedPlaying(step.section(' ', 1).toDouble());
      } else {
        const QStringList times = step.split(' ');
        QCOMPARE(times.size(), 3);
        const auto late =
            measure.answered(times[0].toDouble(), times[1].toDouble(), times[2].toDouble());
        measured << (late ? QString::number(*late, 'f', 1).remove(QRegularExpression("\\.0$"))
                          : QString("-"));
      }
    }
    QCOMPARE(measured, lateness);
  }
};

QTEST_APPLESS_MAIN(RequestLatenessTest)
#include "test_request_lateness.moc"
