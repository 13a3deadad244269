// What the playback stream asks of the server for a queue: two requests fit in the
// margin; on PulseAudio the stream's own buffer, half the target when the server asks
// again, holds the margin; on PipeWire the graph period that pipewire-pulse derives from
// the request, (target - 2 x least request) / 2, is PipeWire's default quantum of 1024
// frames, whatever the margin.
#include "audio/learned_queue.h"
#include "audio/stream_request.h"

#include <QTest>
#include <cmath>

using namespace sonvirel;

namespace {

// The graph period pipewire-pulse takes from a request, in whole frames at 48 kHz, the
// request rounded to frames as the output sends it.
long graphPeriodFrames(const StreamRequest& request) {
  const long target = std::lround(request.targetMs * 48);
  const long least = std::lround(request.leastRequestMs * 48);
  return (target - 2 * least) / 2;
}

} // namespace

class StreamRequestTest : public QObject {
  Q_OBJECT

private slots:
  // Two requests fit in the margin, on either server; on PulseAudio what stays in the
  // stream's buffer when the server asks again, half the target, is the margin.
  void asksForTheMargin_data() {
    QTest::addColumn<int>("queueMs");
    QTest::addColumn<bool>("onPipeWire");
    QTest::newRow("PulseAudio, the default") << 43 << false;
    QTest::newRow("PulseAudio, the shortest") << 22 << false;
    QTest::newRow("PulseAudio, a grown queue") << 120 << false;
    QTest::newRow("PipeWire, the default") << 43 << true;
    QTest::newRow("PipeWire, a grown queue") << 120 << true;
  }
  void asksForTheMargin() {
    QFETCH(int, queueMs);
    QFETCH(bool, onPipeWire);
    const LearnedQueue queue(queueMs, 0);
    const StreamRequest request = streamRequest(queue, onPipeWire);
    QCOMPARE(request.leastRequestMs, queue.marginMs() / 2);
    if (!onPipeWire)
      QCOMPARE(request.targetMs / 2, queue.marginMs());
  }

  // PipeWire's graph runs at its default period whatever the queue, rounding included.
  void pipeWireGraphPeriodIsTheDefault() {
    for (int queueMs = LearnedQueue::ShortestMs; queueMs <= LearnedQueue::LongestMs; ++queueMs) {
      const long frames = graphPeriodFrames(streamRequest(LearnedQueue(queueMs, 0), true));
      QVERIFY2(frames >= 1024 && frames < 1030,
               qPrintable(QString("a queue of %1 ms: %2 frames").arg(queueMs).arg(frames)));
    }
  }
};

QTEST_APPLESS_MAIN(StreamRequestTest)
#include "test_stream_request.moc"
