// How a run ends, as a user ends it: Esc, the close button during a melody, SIGTERM
// during a note (as a desktop's log-out sends it). Each case runs its own program.
#include "desktop_fixture.h"
#include "running_program.h"
#include "screen_checks.h"
#include "sink_recorder.h"
#include "sound_checks.h"
#include "window_layout.h"
#include "x_display.h"

#include <QTest>

#include <QTemporaryDir>

#include <csignal>
#include <cstring>
#include <memory>
#include <optional>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

using namespace sonvirel;
using namespace sonvirel::desktop;
using std::chrono::milliseconds;

namespace {

QString describeExit(const std::optional<int>& status) {
  if (!status)
    return "it still runs";
  if (*status < 0)
    return QString("it was killed by signal %1").arg(-*status);
  return QString("it exited with status %1").arg(*status);
}

// An audio server that takes every connection and never answers: the kernel accepts
// into the backlog, and nothing reads. Named by PULSE_SERVER while it lives.
class SilentAudioServer {
public:
  SilentAudioServer() {
    path_ = folder_.filePath("native").toStdString();
    socket_ = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path_.c_str(), sizeof address.sun_path - 1);
    listening_ =
        socket_ >= 0 &&
        ::bind(socket_, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
        ::listen(socket_, 64) == 0;
    previous_ = qgetenv("PULSE_SERVER");
    qputenv("PULSE_SERVER", ("unix:" + path_).c_str());
  }
  ~SilentAudioServer() {
    qputenv("PULSE_SERVER", previous_);
    if (socket_ >= 0)
      ::close(socket_);
  }
  SilentAudioServer(const SilentAudioServer&) = delete;
  SilentAudioServer& operator=(const SilentAudioServer&) = delete;
  bool listening() const { return listening_; }

private:
  QTemporaryDir folder_;
  std::string path_;
  int socket_ = -1;
  bool listening_ = false;
  QByteArray previous_;
};

} // namespace

class RunEndsTest : public QObject, DesktopFixture {
  Q_OBJECT

  bool sounding(double seconds) {
    return loudest(recorder_->take(recorder_->position(), seconds)) > Silence;
  }
  // Seconds from the mark until something is heard, within the limit.
  std::optional<double> heardAfter(std::size_t mark, double limit) {
    constexpr double Step = 0.02;
    for (double after = 0; after < limit; after += Step) {
      if (loudest(recorder_->take(mark + frames(after), Step)) > Silence)
        return after;
    }
    return std::nullopt;
  }
  // Once the program has gone, nothing may sound: no note left on, no stream left open.
  // What it played last is still on its way through the servers and the recorder for a
  // few periods (on PipeWire a graph period of 21 ms and the recorder's 25 ms) and is
  // no note left on.
  void expectSilenceAfterExit() {
    const std::size_t afterTheWay = recorder_->position() + frames(0.15);
    QVERIFY2(loudest(recorder_->take(afterTheWay, 0.5)) <= Silence,
             "something sounds after the program ended");
  }

private slots:
  void initTestCase() {
    x_ = XDisplay::open();
    QVERIFY2(x_, "needs an X display with XTest (run under testing/with_servers.sh)");
    recorder_ = std::make_unique<SinkRecorder>();
  }
  void init() {
    program_ = std::make_unique<RunningProgram>(*x_);
    QVERIFY2(program_->shown(), "the window \"Gammaro\" did not come up with its keyboard");
  }
  void cleanup() { program_.reset(); }
  void cleanupTestCase() { recorder_.reset(); }

  void escapeEndsTheProgram() {
    program().key("Escape");
    const auto status = program().awaitExit(milliseconds(5000));
    QVERIFY2(status == 0,
             qPrintable("after Esc the program did not end cleanly: " + describeExit(status)));
    QVERIFY2(!x_->isMapped(program().window()), "the window is still on screen after Esc");
    expectSilenceAfterExit();
  }

  // Esc during a key's note: the note plays to its end, then the program ends. Esc
  // comes once the note is heard: the key, clicked as soon as the window shows, sounds
  // once the program's sound has loaded, after the window.
  void escapeDuringANoteEndsAfterIt() {
    const std::size_t mark = recorder_->position();
    QVERIFY2(pressKeyAndSee(69, Blue), "the key did not turn blue when pressed");
    const std::optional<double> heard = heardAfter(mark, 1.0);
    QVERIFY2(heard, "a key clicked as the window showed was not heard within a second");
    qInfo("a key clicked as the window showed was heard %.0f ms after the click (the "
          "recorder's delay included)",
          *heard * 1000);
    program().key("Escape");
    QVERIFY2(sounding(0.2), "Esc cut the key's note short");
    const auto status = program().awaitExit(milliseconds(5000));
    QVERIFY2(status == 0, qPrintable("after Esc during a note the program did not end cleanly: " +
                                     describeExit(status)));
    expectSilenceAfterExit();
  }

  // The close button during a melody: the melody plays on and the window stays until
  // "Stop"; then the program ends.
  void closingDuringAMelodyWaitsForStop() {
    click(layout::PlayStopButton);
    QVERIFY2(sounding(1.0), "\"Melodie spielen\" sounded nothing");
    x_->askToClose(program().window());
    QTest::qWait(500);
    QVERIFY2(program().running() && x_->isMapped(program().window()),
             "closing during a melody ended the program before Stop");
    QVERIFY2(sounding(1.0), "closing during a melody silenced it before Stop");
    click(layout::PlayStopButton);
    const auto status = program().awaitExit(milliseconds(5000));
    QVERIFY2(status == 0, qPrintable("after Stop the closing program did not end cleanly: " +
                                     describeExit(status)));
    expectSilenceAfterExit();
  }

  // SIGTERM during a note: playback ends, every note goes off, the port closes, and the
  // program exits with status 0.
  // An audio server that never answers holds neither the window nor the end: it shows,
  // and SIGTERM, Esc or the close box end the program within a second, whichever moment
  // of the connecting (ours, then ALSA's PulseAudio plugin) they meet.
  void aServerThatNeverAnswersHoldsNothing_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("afterMs");
    for (int afterMs : {300, 2500}) {
      QTest::addRow("SIGTERM after %d ms", afterMs) << "SIGTERM" << afterMs;
      QTest::addRow("Esc after %d ms", afterMs) << "Escape" << afterMs;
    }
  }
  void aServerThatNeverAnswersHoldsNothing() {
    QFETCH(QString, how);
    QFETCH(int, afterMs);
    program_.reset();
    SilentAudioServer server;
    QVERIFY(server.listening());
    program_ = std::make_unique<RunningProgram>(*x_);
    QVERIFY2(program_->shown(), "beside a silent audio server the window did not come up");
    QTest::qWait(afterMs);
    if (how == "SIGTERM")
      program().sendSignal(SIGTERM);
    else
      program().key("Escape");
    const auto status = program().awaitExit(milliseconds(1000));
    QVERIFY2(status == 0,
             qPrintable("beside a silent audio server, " + how +
                        " did not end the program within 1 s: " + describeExit(status)));
  }

  void terminationDuringANoteEndsCleanly() {
    QVERIFY2(pressKeyAndSee(60, Blue), "the key did not turn blue when pressed");
    program().sendSignal(SIGTERM);
    const auto status = program().awaitExit(milliseconds(5000));
    QVERIFY2(status == 0, qPrintable("on SIGTERM during a note the program did not end cleanly: " +
                                     describeExit(status)));
    expectSilenceAfterExit();
  }
};

QTEST_GUILESS_MAIN(RunEndsTest)
#include "test_run_ends.moc"
