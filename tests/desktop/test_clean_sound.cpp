// Sound that is clean and always there: a melody without a click, idle and on a busy
// machine; sound once an audio server comes up after the program; the first note after
// the server restarted during a silence on time.
#include "audio/learned_queue.h"
#include "audio/queue_state_file.h"
#include "audio_server.h"
#include "desktop_fixture.h"
#include "running_program.h"
#include "sink_recorder.h"
#include "sound_checks.h"
#include "window_layout.h"
#include "x_display.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

#include <atomic>
#include <memory>
#include <optional>
#include <thread>

#include <pthread.h>
#include <sched.h>
#include <vector>

using namespace sonvirel;
using namespace sonvirel::desktop;
using std::chrono::milliseconds;

namespace {

// Processes that keep every core busy for as long as they live, as a browser or a
// compiler does on a teacher's laptop.
class BusyCores {
public:
  BusyCores() {
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    for (unsigned i = 0; i < cores; ++i) {
      auto& spinner = spinners_.emplace_back(std::make_unique<QProcess>());
      spinner->start("sh", {"-c", "while :; do :; done"});
      spinner->waitForStarted();
    }
  }
  ~BusyCores() {
    for (auto& spinner : spinners_) {
      spinner->kill();
      spinner->waitForFinished();
    }
  }
  BusyCores(const BusyCores&) = delete;
  BusyCores& operator=(const BusyCores&) = delete;

private:
  std::vector<std::unique_ptr<QProcess>> spinners_;
};

// How late this machine wakes a real-time thread (as the program's audio threads are
// here, running as root) while it lives: a thread sleeps 2 ms again and again and
// notes its largest overshoot. Idle cores of virtual machines stall for 10 ms and more
// now and then, which no queue of a few tens of milliseconds covers.
class WakeProbe {
public:
  WakeProbe() : thread_([this] { run(); }) {}
  ~WakeProbe() {
    stopping_ = true;
    thread_.join();
  }
  WakeProbe(const WakeProbe&) = delete;
  WakeProbe& operator=(const WakeProbe&) = delete;
  double worstMs() const { return worstMs_.load(); }

private:
  void run() {
    sched_param param{};
    param.sched_priority = 60;
    pthread_setschedparam(pthread_self(), SCHED_FIFO, &param); // as it comes: best effort
    using Clock = std::chrono::steady_clock;
    constexpr auto Nap = std::chrono::milliseconds(2);
    while (!stopping_) {
      const Clock::time_point before = Clock::now();
      std::this_thread::sleep_for(Nap);
      const double late =
          std::chrono::duration<double, std::milli>(Clock::now() - before - Nap).count();
      if (late > worstMs_.load())
        worstMs_ = late;
    }
  }

  std::atomic<bool> stopping_{false};
  std::atomic<double> worstMs_{0};
  std::thread thread_;
};

// The least sound the program keeps queued at the server, in ms: the longest stall of
// its audio thread or the server that it covers. What it starts with: the margin of
// what it settled on before on this machine (its state file, in the tests' own HOME),
// else of its default; the program's own rules read both.
double startingMargin() {
  return LearnedQueue::marginMs(startingQueueMs(readKeptQueueMs(queueStatePath())));
}
// What it last said it keeps while running.
std::optional<double> grownMarginMs(const QString& errorOutput) {
  static const QRegularExpression grown("it keeps at least (\\d+) ms queued from now on");
  std::optional<double> last;
  for (auto match = grown.globalMatch(errorOutput); match.hasNext();)
    last = match.next().captured(1).toDouble();
  return last;
}

QString framesAsTimes(const std::vector<std::size_t>& at) {
  QStringList times;
  for (const std::size_t frame : at)
    times << QString::number(seconds(frame), 'f', 3) + " s";
  return times.isEmpty() ? QString("none") : times.join(", ");
}

} // namespace

class CleanSoundTest : public QObject, DesktopFixture {
  Q_OBJECT

  // The first frame of sound after a click on key 69, counted from the click.
  std::optional<std::size_t> keyOnset() {
    awaitQuiet();
    int x = 0, y = 0;
    layout::keyPoint(69, x, y);
    const std::size_t mark = recorder_->position();
    program().click(x, y);
    return onset(recorder_->take(mark, 1.0));
  }
  struct Played {
    std::vector<std::size_t> gaps;          // where, in frames from the melody's first sound
    bool wholeLength = false;               // it sounded from its start to the stretch's end
    std::optional<ServerTroubles> troubles; // what the server logged meanwhile
  };
  // The gaps in the first `length` seconds of the chosen melody ("Für Elise", 2 minutes
  // long), as recorded, and what the server logged about its streams meanwhile.
  Played playMelody(double length) {
    awaitQuiet();
    const std::optional<QString> logMark = serverLogMark();
    click(layout::PlayStopButton);
    const std::size_t mark = recorder_->position();
    const test::Stereo sound = recorder_->take(mark, length + 0.5);
    Played played;
    if (logMark)
      played.troubles = serverTroublesSince(*logMark);
    click(layout::PlayStopButton); // "Stop"
    const std::optional<std::size_t> start = onset(sound);
    if (!start)
      return played;
    const test::Stereo melody{slice(sound.left, *start, frames(length)),
                              slice(sound.right, *start, frames(length))};
    played.gaps = gaps(melody);
    // Its last tenth of a second still sounds: the stretch ended inside the melody.
    const std::size_t tail = frames(0.1);
    played.wholeLength =
        melody.left.size() == frames(length) &&
        loudest({slice(melody.left, melody.left.size() - tail, tail),
                 slice(melody.right, melody.right.size() - tail, tail)}) >= Silence;
    return played;
  }
  // The program with the servers up, for a case run on its own.
  void ensureRunning() {
    if (!recorder_)
      recorder_ = std::make_unique<SinkRecorder>();
    if (!program_)
      startProgram();
  }
  void startProgram() {
    startedWithMarginMs_ = startingMargin();
    program_ = std::make_unique<RunningProgram>(*x_);
  }
  // The least the program keeps queued now, by what it said, else what it started with.
  double marginMs() {
    return grownMarginMs(program().errorOutput()).value_or(startedWithMarginMs_);
  }

  double startedWithMarginMs_ = 0;
  bool awaitSaid(const QString& text, milliseconds timeout) {
    const QDeadlineTimer deadline(timeout);
    while (!program().errorOutput().contains(text)) {
      if (deadline.hasExpired())
        return false;
      QTest::qWait(50);
    }
    return true;
  }

private slots:
  void initTestCase() {
    x_ = XDisplay::open();
    QVERIFY2(x_, "needs an X display with XTest (run under testing/with_servers.sh)");
  }

  // Started before the audio server, as when a login starts it first: silent until the
  // server comes, then it says so and sounds.
  void soundComesWithALateAudioServer() {
    QVERIFY2(stopAudioServer(), "could not stop the tests' audio server");
    startProgram();
    QVERIFY2(program_->shown(), "the window \"Gammaro\" did not come up with its keyboard");
    QTest::qWait(1500);
    QVERIFY2(startAudioServer(), "could not start the tests' audio server");
    recorder_ = std::make_unique<SinkRecorder>();
    QVERIFY2(
        awaitSaid("plays sound", milliseconds(10000)),
        qPrintable("no word that sound came with the server; it said: " + program().errorOutput()));
    const std::optional<std::size_t> heard = keyOnset();
    QVERIFY2(heard, "a key stays silent after the audio server came up");
    qInfo("after the late server came up, a key sounded %.1f ms after the click",
          seconds(*heard) * 1000);
  }

  // A melody plays without a click on an idle machine, and with at most one in 20 s while
  // every core is busy. A gap counts where the playback had it: one the server logged no
  // underrun or missed cycle for, and a lost piece of the recording does explain, is
  // the recorder's. A row is not judged only where the machine stalled a real-time
  // thread longer than the program's queue lasts, which no output can cover.
  void aMelodyPlaysWithoutClicks_data() {
    QTest::addColumn<bool>("busy");
    QTest::addColumn<double>("seconds");
    QTest::addColumn<int>("allowedGaps");
    QTest::newRow("idle") << false << 60.0 << 0;
    QTest::newRow("every core busy") << true << 20.0 << 1;
  }
  void aMelodyPlaysWithoutClicks() {
    QFETCH(bool, busy);
    QFETCH(double, seconds);
    QFETCH(int, allowedGaps);
    ensureRunning();
    // What a stall meets: the queue grows only after the stall made a gap.
    const double queue = marginMs();
    Played played;
    double stalledMs = 0;
    {
      std::optional<BusyCores> spinning;
      if (busy)
        spinning.emplace();
      const WakeProbe probe;
      played = playMelody(seconds);
      stalledMs = probe.worstMs();
    }
    const double grownTo = marginMs();
    const int recorded = int(played.gaps.size());
    int recorders = 0;
    QString logged = "the server's log could not be read";
    if (played.troubles) {
      const ServerTroubles& t = *played.troubles;
      // A stall of the server's own thread is the machine's as much as the probe's is.
      stalledMs = std::max(stalledMs, double(t.slowestCycleMs));
      const int unexplained = recorded - t.playbackUnderruns - t.graphXruns;
      recorders = std::clamp(unexplained, 0, t.recordingOverruns);
      logged = QString("%1 logged %2 playback underruns, %3 missed cycles of its own (the "
                       "longest took %4 ms) and %5 recording overruns, so %6 of the gaps are "
                       "the recorder's")
                   .arg(audioServerName())
                   .arg(t.playbackUnderruns)
                   .arg(t.graphXruns)
                   .arg(t.slowestCycleMs)
                   .arg(t.recordingOverruns)
                   .arg(recorders);
    }
    const int playback = recorded - recorders;
    const QString found =
        QString("%1 gaps recorded in %2 s of melody (at %3); %4; the machine stalled a "
                "real-time thread up to %5 ms meanwhile, and the program kept at least %6 ms "
                "queued (%7 ms after)")
            .arg(recorded)
            .arg(seconds)
            .arg(framesAsTimes(played.gaps))
            .arg(logged)
            .arg(stalledMs, 0, 'f', 1)
            .arg(queue, 0, 'f', 1)
            .arg(grownTo, 0, 'f', 1);
    qInfo("%s", qPrintable(found));
    QVERIFY2(played.wholeLength,
             qPrintable(QString("the melody did not sound for %1 s: ").arg(seconds) + found));
    if (playback > allowedGaps && stalledMs > queue)
      QSKIP(qPrintable("not judged, the machine stalled longer than the queue lasts: " + found));
    QVERIFY2(playback <= allowedGaps, qPrintable("the melody clicked: " + found));
  }

  // The server restarts while the output pauses in a silence: the next key still sounds
  // at once, not after the program has noticed the loss on its own.
  void aKeyAfterARestartDuringSilenceSoundsAtOnce() {
    ensureRunning();
    QVERIFY2(keyOnset(), "a key sounds nothing before the restart");
    QTest::qWait(2500); // the output pauses after a second of silence
    QVERIFY2(stopAudioServer() && startAudioServer(), "could not restart the audio server");
    recorder_->reconnect();
    QTest::qWait(300); // the recording's own start
    const std::optional<std::size_t> heard = keyOnset();
    QVERIFY2(heard, "the first key after the restart sounds nothing");
    qInfo("the first key after the restart sounded %.1f ms after the click",
          seconds(*heard) * 1000);
    QVERIFY2(*heard < frames(0.1),
             qPrintable(QString("the first key after the restart sounded %1 ms after the click")
                            .arg(seconds(*heard) * 1000, 0, 'f', 1)));
  }

  void cleanupTestCase() { closeAll(); }
};

QTEST_GUILESS_MAIN(CleanSoundTest)
#include "test_clean_sound.moc"
