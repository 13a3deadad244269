// A loop with a count-in and the metronome, heard at the sink: the real program started
// with --play on a file the test writes, its clicks found in the recording, spaced on
// the beat, the bar's first louder. Prints the spacing it measured.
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

// Three bars of 4/4 at 120 a minute (500 ms a beat); bar 2 is silent, so a loop of it
// sounds the clicks alone.
std::vector<std::uint8_t> barsFile() {
  using test::MidiTrack;
  return test::midiFile(0, 500,
                        {MidiTrack()
                             .meter(0, 4, 4)
                             .on(0, 0, 60)
                             .off(2000, 0, 60)
                             .on(2000, 0, 64) // bar 3
                             .off(2000, 0, 64)
                             .end()});
}

struct Click {
  double ms;
  float peak;
};

// Where sound starts after at least 150 ms of quiet, in 1 ms blocks of the left channel.
std::vector<Click> clicksIn(const test::Stereo& heard) {
  const std::size_t block = static_cast<std::size_t>(SinkRecorder::Rate / 1000);
  const std::vector<double> levels = test::blockLevels(heard.left, block);
  const double loudest = *std::max_element(levels.begin(), levels.end());
  std::vector<Click> clicks;
  int quiet = 1000;
  for (std::size_t i = 0; i < levels.size(); ++i) {
    if (levels[i] > loudest * 0.1) {
      if (quiet >= 150) {
        float peak = 0;
        for (std::size_t j = i * block; j < std::min(heard.left.size(), (i + 60) * block); ++j)
          peak = std::max(peak, std::abs(heard.left[j]));
        clicks.push_back({static_cast<double>(i), peak});
      }
      quiet = 0;
    } else {
      ++quiet;
    }
  }
  return clicks;
}

} // namespace

class PracticeHeardTest : public QObject, DesktopFixture {
  Q_OBJECT
  test::TestFiles files_;

private slots:
  void aLoopWithCountInClicksOnTheBeat() {
    const QString path = files_.write("takte.mid", barsFile());
    const std::size_t mark = 0;
    const QString missing =
        startWithServers({"--play", path, "--bars", "2-2", "--count-in", "--metronome"});
    QVERIFY2(missing.isEmpty(), qPrintable(missing));
    // Two passes: a bar counted in and the bar itself, each 2 s.
    const test::Stereo heard = recorder_->take(mark, 9.0);
    closeAll();
    const std::vector<Click> clicks = clicksIn(heard);
    QVERIFY2(clicks.size() >= 12, qPrintable(QString("%1 clicks heard").arg(clicks.size())));
    std::vector<double> spacing;
    for (std::size_t i = 1; i < clicks.size(); ++i)
      spacing.push_back(clicks[i].ms - clicks[i - 1].ms);
    std::vector<double> sorted = spacing;
    std::sort(sorted.begin(), sorted.end());
    qInfo("%zu clicks, spaced %.0f to %.0f ms, median %.0f ms", clicks.size(), sorted.front(),
          sorted.back(), sorted[sorted.size() / 2]);
    // On the beat: 500 ms apart, each, within what the audio path adds (a period or two).
    for (double s : spacing)
      QVERIFY2(std::abs(s - 500) <= 25, qPrintable(QString("clicks %1 ms apart").arg(s)));
    // Every fourth is the bar's first, louder: the count-in's and the bar's own alike.
    float bars = 0, beats = 1;
    for (std::size_t i = 0; i < 12; ++i) {
      if (i % 4 == 0)
        bars = bars == 0 ? clicks[i].peak : std::min(bars, clicks[i].peak);
      else
        beats = std::max(beats == 1 ? 0 : beats, clicks[i].peak);
    }
    qInfo("bar line peaks at least %.3f, other beats at most %.3f", bars, beats);
    QVERIFY(bars > beats);
  }
};

QTEST_MAIN(PracticeHeardTest)
#include "test_practice_heard.moc"
