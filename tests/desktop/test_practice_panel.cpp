// The "Üben" panel as a user meets it: opened with Ctrl+U, set from the keyboard to bars
// 2 to 3 at 75 % with a count-in, then "Melodie spielen". Heard at the sink, pass after
// pass until "Stop": four clicks a beat apart, then bars 2 and 3, each note on its bar's
// first beat. A reversed loop gets its box; the panel is seen at scale 1 and 2.
#include "desktop_fixture.h"
#include "midi_file_writer.h"
#include "sound_checks.h"
#include "support/test_files.h"

#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cmath>

using namespace sonvirel;
using namespace sonvirel::desktop;

namespace {

const char* const PanelTitle = "Sonvirel – Üben";

// Four bars of 4/4 at 120 beats a minute (500 ticks a quarter: a tick is a millisecond),
// one note of so many ticks at the start of each: C4, E4, G4, C5. A loop of bars 2 and 3
// sounds E4 and G4 alone.
std::vector<std::uint8_t> fourBars(std::uint32_t noteTicks) {
  using test::MidiTrack;
  MidiTrack notes;
  std::uint32_t rest = 0;
  for (int note : {60, 64, 67, 72}) {
    notes.on(rest, 0, note).off(noteTicks, 0, note);
    rest = 2000 - noteTicks;
  }
  notes.end(rest);
  return test::midiFile(1, 500,
                        {MidiTrack().name(0, "Vier Takte").tempo(0, 500000).end(), notes.end()});
}

// 120 beats a minute at 75 %, at the first tone length.
constexpr double BeatMs = 60000.0 / 90;

// Where sounds begin, in milliseconds from the start of the recording: a rise to at least
// four times the level of the 10 ms before, 2 ms blocks, at most one in 150 ms (a note
// let go of as the next beat's click comes leaves little quiet before it).
// Judged on the sound's change from sample to sample, which a click's attack is all of
// and a sustained piano note little, so that a click over a note counts too.
std::vector<double> onsets(const std::vector<float>& samples) {
  constexpr std::size_t Block = 96;
  std::vector<float> change(samples.size());
  for (std::size_t i = 1; i < samples.size(); ++i)
    change[i] = samples[i] - samples[i - 1];
  const std::vector<double> levels = test::blockLevels(change, Block);
  std::vector<double> found;
  std::size_t last = 0;
  for (std::size_t i = 10; i < levels.size(); ++i) {
    const double before = *std::max_element(levels.begin() + long(i - 5), levels.begin() + long(i));
    if (levels[i] > Silence / 4 && levels[i] > 4 * before && (found.empty() || i - last > 75)) {
      found.push_back(static_cast<double>(i * Block) * 1000 / SinkRecorder::Rate);
      last = i;
    }
  }
  return found;
}

QImage imageOf(const Pixels& p) {
  QImage image(p.width, p.height, QImage::Format_RGB32);
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x)
      image.setPixel(x, y, qRgb(p.at(x, y).r, p.at(x, y).g, p.at(x, y).b));
  return image;
}

} // namespace

class PracticePanelTest : public QObject, DesktopFixture {
  Q_OBJECT

  test::TestFiles files_;
  std::unique_ptr<QTemporaryDir> configHome_; // where the panel keeps its choices
  QString melody_;                            // quarters
  QString shortNotes_;                        // eighths

  void typeKeys(std::initializer_list<const char*> keysyms) {
    for (const char* keysym : keysyms) {
      program().key(keysym);
      QTest::qWait(40);
    }
  }
  void withControl(const char* keysym) {
    program().holdKey("Control_L");
    program().key(keysym);
    program().letGoOfKey("Control_L");
    QTest::qWait(40);
  }
  // Ctrl+U on the main window; the panel's window, or 0.
  WindowId openPanel() {
    withControl("u");
    return x_->awaitMapped(PanelTitle, std::chrono::seconds(5));
  }
  QString savePanel(WindowId panel, const QString& name) {
    int width = 0, height = 0;
    x_->size(panel, width, height);
    const QString path = QDir::temp().filePath(name);
    imageOf(x_->grab(panel, 0, 0, width, height)).save(path);
    qInfo("screenshot: %s (%d x %d)", qPrintable(path), width, height);
    return path;
  }

  // "Melodie spielen", the sound of so many seconds, "Stop"; where sounds begin in it.
  struct Heard {
    test::Stereo sound;
    std::vector<double> onsetsMs;
    QString list; // the onsets, to print
  };
  Heard playFor(double seconds) {
    awaitQuiet();
    const std::size_t from = recorder_->position();
    click(layout::PlayStopButton);
    Heard heard{recorder_->take(from, seconds), {}, {}};
    click(layout::PlayStopButton); // "Stop"
    heard.onsetsMs = onsets(heard.sound.left);
    for (double ms : heard.onsetsMs)
      heard.list += QString(" %1").arg(ms, 0, 'f', 0);
    qInfo("onsets (ms):%s", qPrintable(heard.list));
    return heard;
  }

  // The first sounds fall on these beats, a beat expectedMs long: judged against the
  // beat that best fits them all, since the sink's clock may run a little off real time.
  void onTheBeats(const Heard& heard, const std::vector<int>& beats, double expectedMs) {
    const std::vector<double>& at = heard.onsetsMs;
    QVERIFY2(at.size() >= beats.size(), qPrintable("too few sounds:" + heard.list));
    double meanBeat = 0, meanMs = 0;
    for (std::size_t i = 0; i < beats.size(); ++i) {
      meanBeat += beats[i] / double(beats.size());
      meanMs += at[i] / double(beats.size());
    }
    double covariance = 0, spread = 0;
    for (std::size_t i = 0; i < beats.size(); ++i) {
      covariance += (beats[i] - meanBeat) * (at[i] - meanMs);
      spread += (beats[i] - meanBeat) * (beats[i] - meanBeat);
    }
    const double beatMs = covariance / spread;
    const double firstMs = meanMs - beatMs * meanBeat;
    qInfo("a beat of %.1f ms (%.1f expected)", beatMs, expectedMs);
    QVERIFY2(std::fabs(beatMs / expectedMs - 1) < 0.01, qPrintable(QString::number(beatMs)));
    for (std::size_t i = 0; i < beats.size(); ++i) {
      const double off = at[i] - (firstMs + beats[i] * beatMs);
      QVERIFY2(std::fabs(off) < 20, qPrintable(QString("the sound on beat %1 came %2 ms off:%3")
                                                   .arg(beats[i])
                                                   .arg(off, 0, 'f', 0)
                                                   .arg(heard.list)));
    }
  }

  // The pitch heard from 40 ms after the onset, for 200 ms.
  static double pitchAt(const Heard& heard, double onsetMs) {
    const auto start = static_cast<std::size_t>((onsetMs + 40) * SinkRecorder::Rate / 1000);
    return medianPitch(slice(heard.sound.left, start, std::size_t(0.2 * SinkRecorder::Rate)),
                       SinkRecorder::Rate);
  }

private slots:
  void initTestCase() {
    melody_ = files_.write("vier.mid", fourBars(500));
    // Let go of before the next beat's click, which a note ending with it may hide.
    shortNotes_ = files_.write("vier-kurz.mid", fourBars(250));
  }
  // Each case from the first choice, with nothing kept from the one before.
  void init() {
    configHome_ = std::make_unique<QTemporaryDir>();
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(configHome_->path()));
  }
  void cleanup() { closeAll(); }

  void aLoopWithCountInIsHeardOnTheBeat() {
    const QString missing = startWithServers({melody_});
    QVERIFY2(missing.isEmpty(), qPrintable(missing));
    const WindowId panel = openPanel();
    QVERIFY2(panel, "Ctrl+U opened no window \"Sonvirel – Üben\"");
    // The focus starts on the tempo; then down the panel: the loop, its bars, the
    // count-in; Enter takes it.
    withControl("a");
    typeKeys({"7", "5", "Tab", "space", "Tab"});
    withControl("a");
    typeKeys({"2", "Tab"});
    withControl("a");
    typeKeys({"3", "Tab", "space", "Return"});
    QTest::qWait(200);
    savePanel(panel, "sonvirel-practice-panel.png");

    const Heard heard = playFor(16.0);
    // Each pass: a bar of clicks, then bars 2 and 3, one note on each bar's first beat.
    const std::vector<int> beats{0, 1, 2, 3, 4, 8, 12, 13, 14, 15, 16, 20};
    onTheBeats(heard, beats, BeatMs);
    if (QTest::currentTestFailed())
      return;
    // The notes are the loop's: E4 and G4, never bar 1's C4 or bar 4's C5.
    for (std::size_t i : {4, 5, 10, 11}) {
      const double hz = pitchAt(heard, heard.onsetsMs[i]);
      const double wanted = beats[i] % 12 == 4 ? 329.63 : 392.0;
      QVERIFY2(std::fabs(hz / wanted - 1) < 0.02,
               qPrintable(QString("on beat %1: %2 Hz, not %3").arg(beats[i]).arg(hz).arg(wanted)));
    }
  }

  // Set in one run, heard in the next: the choice kept for the piece comes back with it,
  // the command line asking for nothing else.
  void theChoiceComesBackInTheNextRun() {
    QString missing = startWithServers({melody_});
    QVERIFY2(missing.isEmpty(), qPrintable(missing));
    QVERIFY2(openPanel(), "Ctrl+U opened no panel");
    typeKeys({"Tab", "space", "Tab"});
    withControl("a");
    typeKeys({"2", "Tab"});
    withControl("a");
    typeKeys({"3", "Tab", "space", "Return"});
    QTest::qWait(200);
    closeAll();

    missing = startWithServers({melody_});
    QVERIFY2(missing.isEmpty(), qPrintable(missing));
    const Heard heard = playFor(5.0);
    // Counted in at the piece's own 120, then bars 2 and 3.
    onTheBeats(heard, {0, 1, 2, 3, 4, 8}, 500);
    if (QTest::currentTestFailed())
      return;
    const double hz = pitchAt(heard, heard.onsetsMs[4]);
    QVERIFY2(std::fabs(hz / 329.63 - 1) < 0.02, qPrintable(QString("%1 Hz, not E4").arg(hz)));
  }

  // At the piece's own tempo, no count-in: a click on each beat of bars 2 and 3, over
  // and over, the bar's first with its note.
  void aMetronomeClicksOnEveryBeatOfTheLoop() {
    const QString missing = startWithServers({shortNotes_});
    QVERIFY2(missing.isEmpty(), qPrintable(missing));
    QVERIFY2(openPanel(), "Ctrl+U opened no panel");
    typeKeys({"Tab", "space", "Tab"});
    withControl("a");
    typeKeys({"2", "Tab"});
    withControl("a");
    typeKeys({"3", "Tab", "Tab", "space", "Return"});
    QTest::qWait(200);

    const Heard heard = playFor(9.0);
    std::vector<int> beats(16);
    for (int beat = 0; beat < 16; ++beat)
      beats[std::size_t(beat)] = beat;
    onTheBeats(heard, beats, 500);
    if (QTest::currentTestFailed())
      return;
    for (int bar = 0; bar < 4; ++bar) {
      const double hz = pitchAt(heard, heard.onsetsMs[std::size_t(bar * 4)]);
      const double wanted = bar % 2 == 0 ? 329.63 : 392.0;
      QVERIFY2(
          std::fabs(hz / wanted - 1) < 0.02,
          qPrintable(QString("bar %1 of the loop: %2 Hz, not %3").arg(bar).arg(hz).arg(wanted)));
    }
  }

  // Bars 3 to 2 typed in: the box says so, in the window, and Enter closes it.
  void aReversedLoopIsRefusedInABox() {
    const QString missing = startWithServers({melody_});
    QVERIFY2(missing.isEmpty(), qPrintable(missing));
    const WindowId panel = openPanel();
    QVERIFY2(panel, "Ctrl+U opened no panel");
    typeKeys({"Tab"});
    program().key("space"); // the loop on
    QTest::qWait(100);
    typeKeys({"Tab"});
    withControl("a");
    typeKeys({"3", "Tab"});
    withControl("a");
    typeKeys({"2", "Return"});
    const WindowId box = x_->awaitMapped("Sonvirel", std::chrono::seconds(5));
    QVERIFY2(box, "no message box came up");
    QTest::qWait(300);
    savePanel(box, "sonvirel-practice-refused.png");
    program().key("Return");
    QVERIFY(QTest::qWaitFor([&] { return !x_->isMapped(box); }, 3000));
    QVERIFY(x_->isMapped(panel));
  }

  void thePanelAtScaleOneAndTwo() {
    int widths[2] = {}, heights[2] = {};
    for (int scale : {1, 2}) {
      x_ = XDisplay::open();
      QVERIFY(x_);
      recorder_ = std::make_unique<SinkRecorder>();
      program_ = std::make_unique<RunningProgram>(*x_, RunningProgram::Build::AsUsed,
                                                  QStringList{melody_}, scale);
      QVERIFY(program_->shown());
      const WindowId panel = openPanel();
      QVERIFY2(panel, "Ctrl+U opened no panel");
      QTest::qWait(300);
      x_->size(panel, widths[scale - 1], heights[scale - 1]);
      savePanel(panel, QString("sonvirel-practice-panel-scale%1.png").arg(scale));
      closeAll();
    }
    // The panel grows with the scale, as the main window does.
    QVERIFY2(std::abs(widths[1] - 2 * widths[0]) <= 4 && std::abs(heights[1] - 2 * heights[0]) <= 4,
             qPrintable(QString("%1 x %2 at 1, %3 x %4 at 2")
                            .arg(widths[0])
                            .arg(heights[0])
                            .arg(widths[1])
                            .arg(heights[1])));
  }
};

QTEST_GUILESS_MAIN(PracticePanelTest)
#include "test_practice_panel.moc"
