// Sound that is clean and always there: a melody without a click, idle and on a busy
// machine; sound once an audio server comes up after the program; the first note after
// the server restarted during a silence on time.
#include "audio_server.h"
#include "desktop_fixture.h"
#include "running_program.h"
#include "sink_recorder.h"
#include "sound_checks.h"
#include "window_layout.h"
#include "x_display.h"

#include <QDeadlineTimer>
#include <QProcess>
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

constexpr double MelodySeconds = 20;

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

constexpr double StalledMs = 5;
// Two spinning processes delay a real-time thread by a few milliseconds at most here
// (2.9 ms measured); twenty is another load.
constexpr double BusyStalledMs = 20;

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
  // The gaps in the first MelodySeconds of the chosen melody, as recorded.
  std::vector<std::size_t> melodyGaps() {
    awaitQuiet();
    click(layout::PlayStopButton);
    const std::size_t mark = recorder_->position();
    const test::Stereo sound = recorder_->take(mark, MelodySeconds + 0.5);
    click(layout::PlayStopButton); // "Stop"
    const std::optional<std::size_t> start = onset(sound);
    if (!start)
      return {std::size_t(-1)};
    const test::Stereo melody{slice(sound.left, *start, frames(MelodySeconds)),
                              slice(sound.right, *start, frames(MelodySeconds))};
    return gaps(melody);
  }
  // The program with the servers up, for a case run on its own.
  void ensureRunning() {
    if (!recorder_)
      recorder_ = std::make_unique<SinkRecorder>();
    if (!program_)
      program_ = std::make_unique<RunningProgram>(*x_);
  }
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
    QVERIFY2(stopAudioServer(), "could not stop the tests' PulseAudio server");
    program_ = std::make_unique<RunningProgram>(*x_);
    QVERIFY2(program_->shown(), "the window \"Gammaro\" did not come up with its keyboard");
    QTest::qWait(1500);
    QVERIFY2(startAudioServer(), "could not start the tests' PulseAudio server");
    recorder_ = std::make_unique<SinkRecorder>();
    QVERIFY2(
        awaitSaid("plays sound", milliseconds(10000)),
        qPrintable("no word that sound came with the server; it said: " + program().errorOutput()));
    const std::optional<std::size_t> heard = keyOnset();
    QVERIFY2(heard, "a key stays silent after the audio server came up");
    qInfo("after the late server came up, a key sounded %.1f ms after the click",
          seconds(*heard) * 1000);
  }

  // A melody plays with at most one click in 20 s, on an idle machine and while every
  // core is busy. Where the idle machine itself stalls real-time threads for longer
  // than StalledMs, or the busy one for longer than BusyStalledMs (far beyond what the
  // test's own spinning processes cause, which a real-time thread preempts: another
  // load on the machine, a virtual machine's host), its count is printed and not
  // judged: the program cannot queue enough to cover the machine's stalls without
  // becoming late to every key.
  void aMelodyHasAtMostOneGap_data() {
    QTest::addColumn<bool>("busy");
    QTest::newRow("idle") << false;
    QTest::newRow("every core busy") << true;
  }
  void aMelodyHasAtMostOneGap() {
    QFETCH(bool, busy);
    ensureRunning();
    std::vector<std::size_t> at;
    double stalledMs = 0;
    {
      std::optional<BusyCores> spinning;
      if (busy)
        spinning.emplace();
      const WakeProbe probe;
      at = melodyGaps();
      stalledMs = probe.worstMs();
    }
    const QString found = QString("%1 gaps in %2 s of melody (at %3); the machine woke a "
                                  "real-time thread up to %4 ms late meanwhile")
                              .arg(at.size())
                              .arg(MelodySeconds)
                              .arg(framesAsTimes(at))
                              .arg(stalledMs, 0, 'f', 1);
    qInfo("%s", qPrintable(found));
    if (at.size() > 1 && stalledMs > (busy ? BusyStalledMs : StalledMs))
      QSKIP(qPrintable("not judged, the machine stalls: " + found));
    QVERIFY2(at.size() <= 1, qPrintable("the melody clicked: " + found));
  }

  // The server restarts while the output pauses in a silence: the next key still sounds
  // at once, not after the program has noticed the loss on its own.
  void aKeyAfterARestartDuringSilenceSoundsAtOnce() {
    ensureRunning();
    QVERIFY2(keyOnset(), "a key sounds nothing before the restart");
    QTest::qWait(2500); // the output pauses after a second of silence
    QVERIFY2(stopAudioServer() && startAudioServer(), "could not restart the PulseAudio server");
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
