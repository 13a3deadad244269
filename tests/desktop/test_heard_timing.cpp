// What a listener hears keeps time: a pulse played from a file keeps its beat at the
// sink, and a key sounds after the same delay after a rest as while sound plays.
#include "desktop_fixture.h"
#include "midi_file_writer.h"
#include "sound_checks.h"
#include "support/test_files.h"

#include <QTest>

#include <algorithm>
#include <cmath>

using namespace sonvirel;
using namespace sonvirel::desktop;

namespace {

constexpr double Rate = SinkRecorder::Rate;
constexpr int PulseNotes = 60;
constexpr double PulseMs = 150;

double percentile95(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[std::min(values.size() - 1,
                         std::size_t(std::ceil(0.95 * double(values.size()))) - 1)];
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

} // namespace

class HeardTimingTest : public QObject, DesktopFixture {
  Q_OBJECT

  test::TestFiles files_;

private slots:
  // A second of silence, then 60 notes of 50 ms, 150 ms apart (a tick is a millisecond):
  // every interval heard, the first one too, within 5 ms of 150, and 95 % within 3 ms.
  void aPulseKeepsItsBeat() {
    test::MidiTrack track;
    track.tempo(0, 500000);
    for (int note = 0; note < PulseNotes; ++note)
      track.on(note == 0 ? 1000 : std::uint32_t(PulseMs - 50), 0, 72).off(50, 0, 72);
    const QString path = files_.write("pulse.mid", test::midiFile(0, 500, {track.end()}));
    const QString missing = startWithServers({"--play", path});
    QVERIFY2(missing.isEmpty(), qPrintable(missing));
    const test::Stereo heard = recorder_->take(0, 3.0 + PulseNotes * PulseMs / 1000);
    closeAll();

    const std::vector<double> starts = noteStarts(heard.left, std::size_t(0.1 * Rate));
    QVERIFY2(starts.size() == std::size_t(PulseNotes),
             qPrintable(QString("%1 notes heard of %2").arg(starts.size()).arg(PulseNotes)));
    std::vector<double> offBeat;
    for (std::size_t i = 1; i < starts.size(); ++i)
      offBeat.push_back(std::fabs((starts[i] - starts[i - 1]) * 1000 / Rate - PulseMs));
    const double worst = *std::max_element(offBeat.begin(), offBeat.end());
    const double p95 = percentile95(offBeat);
    qInfo("intervals heard off the beat: 95 %% within %.2f ms, the worst %.2f ms, the first "
          "%.2f ms",
          p95, worst, offBeat.front());
    QString far;
    for (std::size_t i = 0; i < offBeat.size(); ++i) {
      if (offBeat[i] > 3)
        far += QString(" %1: %2 ms").arg(i + 1).arg(offBeat[i], 0, 'f', 1);
    }
    if (!far.isEmpty())
      qInfo("intervals more than 3 ms off:%s", qPrintable(far));
    QVERIFY2(p95 <= 3, qPrintable(QString("95 % of the intervals within %1 ms").arg(p95)));
    QVERIFY2(worst <= 5, qPrintable(QString("an interval %1 ms off").arg(worst)));
  }

  // Presses 1.5 s apart (the last note still sounding) and presses after 3 s of silence,
  // when the output has paused: the sink hears each after the same delay.
  void aKeySoundsAsLateAfterARestAsWhilePlaying() {
    const QString missing = startWithServers();
    QVERIFY2(missing.isEmpty(), qPrintable(missing));
    int keyX = 0, keyY = 0;
    layout::keyPoint(69, keyX, keyY);
    program().click(keyX, keyY); // the first note warms the synthesizer up
    QTest::qWait(1500);
    const auto delayMs = [&] {
      const std::size_t mark = recorder_->position();
      program().click(keyX, keyY);
      const test::Stereo heard = recorder_->take(mark, 0.5);
      const std::vector<double> starts = noteStarts(heard.left, std::size_t(0.4 * Rate));
      return starts.empty() ? -1.0 : starts.front() * 1000 / Rate;
    };
    std::vector<double> afterRest, whilePlaying;
    for (int round = 0; round < 4; ++round) {
      QTest::qWait(3000);
      afterRest.push_back(delayMs());
      QTest::qWait(1000);
      whilePlaying.push_back(delayMs());
    }
    closeAll();
    QVERIFY2(std::count(afterRest.begin(), afterRest.end(), -1.0) == 0 &&
                 std::count(whilePlaying.begin(), whilePlaying.end(), -1.0) == 0,
             "a press was not heard");
    const double rested = median(afterRest), playing = median(whilePlaying);
    qInfo("press to sound at the sink (the recorder's delay included): after a rest %.1f ms "
          "(%.1f..%.1f), while playing %.1f ms (%.1f..%.1f)",
          rested, *std::min_element(afterRest.begin(), afterRest.end()),
          *std::max_element(afterRest.begin(), afterRest.end()), playing,
          *std::min_element(whilePlaying.begin(), whilePlaying.end()),
          *std::max_element(whilePlaying.begin(), whilePlaying.end()));
    QVERIFY2(
        std::fabs(rested - playing) <= 3,
        qPrintable(QString("after a rest %1 ms, while playing %2 ms").arg(rested).arg(playing)));
  }
};

QTEST_GUILESS_MAIN(HeardTimingTest)
#include "test_heard_timing.moc"
