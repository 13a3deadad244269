// Prints how long a key press takes to reach the synthesizer and the sink, on the
// real program under a real X server with audio running; asserts nothing about time.
#include "running_program.h"
#include "screen_checks.h"
#include "sink_recorder.h"
#include "sound_checks.h"
#include "window_layout.h"
#include "x_display.h"

#include <QTest>

#include <algorithm>
#include <memory>

using namespace sonvirel;
using namespace sonvirel::desktop;
using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

namespace {

constexpr int Presses = 8;

void printFigures(const char* what, std::vector<double> ms) {
  if (ms.empty())
    return;
  std::sort(ms.begin(), ms.end());
  qInfo("%s: median %.2f ms, lowest %.2f ms, highest %.2f ms over %zu presses", what,
        ms[ms.size() / 2], ms.front(), ms.back(), ms.size());
}

} // namespace

class TimingTest : public QObject {
  Q_OBJECT

private slots:
  // Presses a second apart, as a user plays, each through XTest: from just before the
  // request to the note-on inside the synthesizer (the program's timing probe), and to
  // the note's first sound at the sink's monitor (which adds the servers' buffers).
  void keyPressToNoteOn() {
    const auto x = XDisplay::open();
    QVERIFY2(x, "needs an X display with XTest (run under testing/with_servers.sh)");
    SinkRecorder recorder;
    RunningProgram program(*x, RunningProgram::Build::Timed);
    QVERIFY2(program.shown(), "the window \"Gammaro\" did not come up with its keyboard");
    int keyX = 0, keyY = 0;
    layout::keyPoint(69, keyX, keyY);
    program.click(keyX, keyY); // untimed: the first note warms the synthesizer up
    QTest::qWait(1000);

    std::vector<Clock::time_point> pressed;
    std::vector<double> toSound;
    for (int press = 0; press < Presses; ++press) {
      const std::size_t mark = recorder.position();
      pressed.push_back(Clock::now());
      program.press(keyX, keyY);
      program.release();
      const test::Stereo heard = recorder.take(mark, 1.0);
      if (const auto start = onset(heard))
        toSound.push_back(seconds(*start) * 1000);
    }
    const std::vector<Clock::time_point> reached = program.noteOnTimes();
    QVERIFY2(reached.size() == std::size_t(Presses) + 1,
             qPrintable(QString("%1 of %2 presses reached the synthesizer")
                            .arg(int(reached.size()) - 1)
                            .arg(Presses)));
    std::vector<double> toSynth;
    for (int press = 0; press < Presses; ++press) {
      toSynth.push_back(std::chrono::duration<double, std::milli>(reached[std::size_t(press) + 1] -
                                                                  pressed[std::size_t(press)])
                            .count());
    }
    printFigures("press through XTest to note-on in the synthesizer", toSynth);
    printFigures("press through XTest to sound at the sink's monitor (buffers included)", toSound);
    program.key("Escape");
    program.awaitExit(milliseconds(5000));
  }
};

QTEST_GUILESS_MAIN(TimingTest)
#include "test_timing.moc"
