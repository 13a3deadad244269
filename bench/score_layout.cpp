// The score of a MIDI file of 100,000 notes (two piano tracks, 4/4 at 120 a minute,
// sixteenths, chords, triplets, each onset up to 20 ms off the grid as a player's):
// the time and memory of laying it out (the hands told apart, then the score), and the
// time of drawing one screen of it at scale 1 and 2, beside the goals. Prints figures
// only.
#include "midi_file_writer.h"
#include "notation/hand_split.h"
#include "notation/score.h"
#include "player/melody_file.h"
#include "sample_stats.h"
#include "window/score_view.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <cstdio>
#include <fstream>
#include <string>

using namespace sonvirel;
using namespace sonvirel::test;

namespace {

// An upper bound: four beats hold 6 + 6 + 5 + 5 = 22 notes and the loop stops when fewer than six
// would fit, so the piece ends at 99,996.
constexpr int Notes = 100'000;
constexpr int Layouts = 10;
constexpr int Screens = 400;
constexpr double LayoutGoalMs = 300;
constexpr double LayoutGoalMB = 30;
constexpr double DrawGoalMs = 4;
constexpr int Quarter = 480; // ticks

// A beat of the right hand: four sixteenths, a triplet, or a chord; under it the left
// hand's broken chords in eighths. Onsets a little early or late, as played.
std::vector<std::uint8_t> pianoPiece() {
  struct Event {
    std::uint32_t tick;
    bool on;
    int note;
  };
  std::vector<Event> right, left;
  int count = 0;
  auto add = [&](std::vector<Event>& events, std::uint32_t tick, std::uint32_t length, int note) {
    // 37 and 41 have no common factor, so any 41 notes in a row take every offset once, and each
    // run writes the same file. The first three offsets are -20, 17 and 13.
    const int jitter = (count * 37) % 41 - 20; // -20..20 ticks, up to 20 ms
    // The very first note would start at tick -20, which unsigned ticks cannot hold; it is moved
    // to 0.
    const std::uint32_t start = static_cast<std::uint32_t>(std::max<int>(0, int(tick) + jitter));
    events.push_back({start, true, note});
    // Ending 40 ticks short makes up for the largest difference between two offsets: a note 20
    // late is released 20 ticks before the next grid place, just where a note 20 early begins.
    events.push_back({start + length - 40, false, note});
    ++count;
  };
  for (std::uint32_t beat = 0; count + 6 <= Notes; ++beat) {
    const std::uint32_t t = beat * Quarter;
    // The right hand stays within keys 67 to 85 and the left within 43 to 54, so the two never
    // cross.
    const int base = 67 + int(beat % 12);
    switch (beat % 4) {
    case 0:
    case 1:
      for (int i = 0; i < 4; ++i)
        add(right, t + std::uint32_t(i) * Quarter / 4, Quarter / 4, base + i * 2);
      break;
    case 2:
      for (int i = 0; i < 3; ++i)
        add(right, t + std::uint32_t(i) * Quarter / 3, Quarter / 3, base - i);
      break;
    default:
      for (int n : {0, 4, 7})
        add(right, t, Quarter, base + n);
    }
    for (int i = 0; i < 2; ++i)
      add(left, t + std::uint32_t(i) * Quarter / 2, Quarter / 2, 43 + int(beat % 5) + i * 7);
  }
  auto track = [](std::vector<Event> events) {
    // Each release was added right after its onset, so a chord's second onset stands behind the
    // first one's release. The deltas below are unsigned and would wrap if a tick came before its
    // predecessor. The stable sort keeps a release ahead of an onset added later at the same tick.
    std::stable_sort(events.begin(), events.end(),
                     [](const Event& a, const Event& b) { return a.tick < b.tick; });
    MidiTrack out;
    std::uint32_t at = 0;
    for (const Event& e : events) {
      if (e.on)
        out.on(e.tick - at, 0, e.note);
      else
        out.off(e.tick - at, 0, e.note);
      at = e.tick;
    }
    return out.end();
  };
  return midiFile(1, Quarter, {MidiTrack().tempo(0, 500'000).end(), track(right), track(left)});
}

// The field is given with its colon, since the number is read from just behind it. Gives -1 when
// there is no such line.
long statusKiB(const char* field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind(field, 0) == 0)
      return std::stol(line.substr(std::string(field).size()));
  return -1;
}

// Writing 5 here makes Linux set the peak (VmHWM) back to the present resident size. The flush
// forces the write now, so that a refusal shows in the result.
bool resetPeak() {
  std::ofstream clear("/proc/self/clear_refs");
  clear << "5";
  return static_cast<bool>(clear.flush());
}

} // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QTemporaryDir dir;
  const QString path = dir.filePath("piano.mid");
  {
    // The block closes the file, and so writes out what Qt still buffers, before it is opened for
    // reading below.
    const std::vector<std::uint8_t> bytes = pianoPiece();
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<qint64>(bytes.size())) != static_cast<qint64>(bytes.size())) {
      std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
      return 1;
    }
  }
  const Tune tune = openMelodyFile(path)->tune;
  std::printf("file: %zu notes, %zu bars\n", tune.notes.size(), tune.bars.size());

  const bool peakReset = resetPeak();
  // Read after the reset and before any layout, so that the difference from the later peak is what
  // the first layout added.
  const long before = statusKiB("VmRSS:");
  std::vector<double> handsMs, scoreMs;
  double peakMiB = 0;
  std::size_t events = 0;
  for (int i = 0; i < Layouts; ++i) {
    QElapsedTimer timer;
    timer.start();
    const Hands hands = handsOf(tune);
    handsMs.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
    timer.restart();
    const Score score = makeScore(tune, hands);
    scoreMs.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
    // Only the first round tells the memory: later ones can reuse what it freed. The peak is read
    // before the events are counted.
    if (i == 0) {
      peakMiB = static_cast<double>(statusKiB("VmHWM:") - before) / 1024;
      for (const ScoreBar& bar : score.bars)
        for (const ScoreStaffBar& staff : bar.staves)
          for (const ScoreVoice& voice : staff.voices)
            events += voice.size();
    }
  }
  std::vector<double> layoutMs;
  // Summed round by round, because the median of the sums need not be the sum of the two medians.
  for (int i = 0; i < Layouts; ++i)
    layoutMs.push_back(handsMs[std::size_t(i)] + scoreMs[std::size_t(i)]);
  std::printf("score: %zu events (chords and rests)\n", events);
  std::printf("layout, first        %8.1f ms (hands %.1f, score %.1f)   (goal under %.0f ms)\n",
              layoutMs.front(), handsMs.front(), scoreMs.front(), LayoutGoalMs);
  std::printf("layout, median of %2d %8.1f ms   max %.1f ms\n", Layouts, percentile(layoutMs, 0.5),
              percentile(layoutMs, 1.0));
  // Without the reset the peak could still be that of building and reading the file.
  if (peakReset)
    std::printf("memory, peak RSS delta of the first layout %6.1f MiB   (goal under %.0f MB)\n",
                peakMiB, LayoutGoalMB);
  else
    std::printf("memory: the peak could not be reset here; not measured\n");

  // One screen drawn where the tune stands, at positions spread over the piece.
  QWidget window;
  ScoreView view(&window, {0, 0, 940, 280});
  view.showTune(tune);
  view.showNextKey(tune.notes.front().note, true);
  const double lastMs = tune.notes.back().startMs;
  for (int scale : {1, 2}) {
    // At scale 2 the image has 1880 x 560 pixels, but the device pixel ratio keeps the drawn area
    // at 940 x 280 units: the same screen with four times the pixels.
    QImage screen(940 * scale, 280 * scale, QImage::Format_RGB32);
    screen.setDevicePixelRatio(scale);
    std::vector<double> ms;
    for (int i = 0; i < Screens; ++i) {
      // Moving to the position is outside the timer; only the painting, with the painter's set-up
      // and end, is measured. The positions run from 0 to 399/400 of the last note's start.
      view.showTuneAt(lastMs * i / Screens);
      QElapsedTimer timer;
      timer.start();
      QPainter painter(&screen);
      view.drawInto(painter);
      painter.end();
      ms.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
    }
    std::printf("draw a screen, scale %d: median %.2f ms   p99 %.2f ms   max %.2f ms   (goal under "
                "%.0f ms)\n",
                scale, percentile(ms, 0.5), percentile(ms, 0.99), percentile(ms, 1.0), DrawGoalMs);
  }
  return 0;
}
