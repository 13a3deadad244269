// Starts a program, presses two points of its window through XTest while recording the
// null sink of the benchmark's PulseAudio server, and prints what was heard. Alike for
// Sonvirel and VMPK (clean_sound.sh), so that both are driven the same way.
//
//   sound_gaps [options] NAME -- PROGRAM [ARGS...]
//     --key N | --at X,Y                 the first point: Sonvirel's key N, or client pixels
//     --second-key N | --second-at X,Y   the second point, pressed in turn with the first
//     --seconds S      gaps: keep sound going for S seconds (60)
//     --every-ms MS    gaps: from press to press, the points taking turns (200)
//     --hold-ms MS     how long each press is held (150)
//     --presses N      onsets: isolated presses after the gap phase (0)
//     --settle-ms MS   after the window is mapped, before the first press (3000)
//
// Output: "gaps G seconds S" (gaps() of sound_checks.h, counted only in the stretch from
// the first press to the last one's end, where sound is expected) with "gap-at" seconds,
// then "ms-awake ..." and "ms-paused ..." for presses 0.3 s and 4 s after the previous
// sound died away: from just before the XTest press to the first frame above Silence,
// the recording's own buffering included. A press never heard is "lost".
// Exit status 1 when no window came.
#include "child_reaper.h"
#include "command_line.h"
#include "sink_recorder.h"
#include "sound_checks.h"
#include "x_display.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;
using namespace sonvirel::desktop;

using sonvirel::bench::WindowPoint;

struct Options {
  WindowPoint first, second;
  double seconds = 60;
  int everyMs = 200;
  int holdMs = 150;
  int presses = 0;
  int settleMs = 3000;
  std::string name;
  char** command = nullptr;
};

Options parse(int argc, char** argv) {
  Options o;
  sonvirel::bench::CommandLine line(
      "[--key N | --at X,Y] [--second-key N | --second-at X,Y] [--seconds S] [--every-ms MS] "
      "[--hold-ms MS] [--presses N] [--settle-ms MS] NAME -- PROGRAM [ARGS...]");
  line.point("--key", "--at", o.first);
  line.point("--second-key", "--second-at", o.second);
  line.number("--seconds", o.seconds, 0.0);
  line.number("--every-ms", o.everyMs, 1);
  line.number("--hold-ms", o.holdMs, 1);
  line.number("--presses", o.presses, 0);
  line.number("--settle-ms", o.settleMs, 0);
  o.name = line.parse(argc, argv, 1, o.command)[0];
  if (!o.first.given())
    line.failWithUsage(argv[0]);
  if (!o.second.given())
    o.second = o.first;
  return o;
}

pid_t child = -1;

// A benchmark stopped from outside must not leave the program playing.
void stopChild(int signal) {
  if (child > 0)
    kill(-child, SIGKILL);
  _exit(128 + signal);
}

pid_t start(char** command) {
  const pid_t pid = fork();
  if (pid != 0)
    return pid;
  setpgid(0, 0); // its own group, so that whatever it starts goes with it
  execvp(command[0], command);
  std::perror("sound_gaps: exec");
  _exit(127);
}

class Presser {
public:
  Presser(XDisplay& x, WindowId window) : x_(x) { x_.origin(window, originX_, originY_); }
  void press(WindowPoint at) {
    x_.moveTo(originX_ + at.x, originY_ + at.y);
    x_.press();
    x_.sync();
  }
  void release() {
    x_.release();
    x_.sync();
  }

private:
  XDisplay& x_;
  int originX_ = 0, originY_ = 0;
};

// Sound without a pause, the points taking turns: the gaps in it.
void countGaps(const Options& o, Presser& presser, SinkRecorder& recorder) {
  const std::size_t mark = recorder.position();
  const auto begin = Clock::now();
  const auto end = begin + std::chrono::duration<double>(o.seconds);
  auto next = begin;
  bool second = false;
  while (next < end) {
    std::this_thread::sleep_until(next);
    presser.press(second ? o.second : o.first);
    std::this_thread::sleep_until(next + milliseconds(o.holdMs));
    presser.release();
    second = !second;
    next += milliseconds(o.everyMs);
  }
  // The first note needs a moment to be heard; the last one ends a hold after its press.
  const double lead = 0.2;
  const double length = std::chrono::duration<double>(Clock::now() - begin).count() - lead;
  const sonvirel::test::Stereo sound = recorder.take(mark + frames(lead), length);
  const auto found = gaps(sound);
  std::printf("gaps %zu seconds %.1f\n", found.size(), seconds(sound.left.size()));
  std::string at = "gap-at";
  for (const std::size_t frame : found)
    at += " " + std::to_string(lead + seconds(frame));
  std::printf("%s\n", at.c_str());
  std::fflush(stdout);
}

std::string timedOnset(const Options& o, Presser& presser, SinkRecorder& recorder) {
  const std::size_t mark = recorder.position();
  const auto pressed = Clock::now();
  presser.press(o.first);
  std::this_thread::sleep_until(pressed + milliseconds(o.holdMs));
  presser.release();
  const auto heard = onset(recorder.take(mark, 1.0));
  if (!heard)
    return " lost";
  // The mark was taken just before the press: what came before it is not the note.
  char figure[32];
  std::snprintf(figure, sizeof figure, " %.3f", seconds(*heard) * 1000);
  return figure;
}

} // namespace

int main(int argc, char** argv) {
  const Options o = parse(argc, argv);
  const auto x = XDisplay::open();
  if (!x) {
    std::fprintf(stderr, "sound_gaps: cannot open the X display (or it lacks XTest)\n");
    return 2;
  }
  std::signal(SIGTERM, stopChild);
  std::signal(SIGINT, stopChild);
  std::signal(SIGHUP, stopChild);
  SinkRecorder recorder;
  child = start(o.command);
  if (child < 0) {
    std::perror("sound_gaps: fork");
    return 2;
  }
  std::printf("pid %d\n", int(child));
  std::fflush(stdout);
  const auto window = x->awaitMapped(o.name, std::chrono::seconds(30));
  if (!window) {
    std::fprintf(stderr, "sound_gaps: no window \"%s\" within 30 s\n", o.name.c_str());
    kill(-child, SIGTERM);
    sonvirel::bench::reapChild(child, milliseconds(0), std::chrono::seconds(5));
    return 1;
  }
  std::this_thread::sleep_for(milliseconds(o.settleMs));
  Presser presser(*x, window);

  if (o.seconds > 0)
    countGaps(o, presser, recorder);

  std::string awake = "ms-awake", paused = "ms-paused";
  for (int press = 0; press < o.presses; ++press) {
    awaitQuiet(recorder, std::chrono::seconds(5));
    const bool afterPause = press % 2 == 1;
    std::this_thread::sleep_for(milliseconds(afterPause ? 4000 : 300));
    (afterPause ? paused : awake) += timedOnset(o, presser, recorder);
  }
  if (o.presses > 0)
    std::printf("%s\n%s\n", awake.c_str(), paused.c_str());
  std::fflush(stdout);

  x->askToClose(window);
  sonvirel::bench::reapChild(child, std::chrono::seconds(3), std::chrono::seconds(8));
  return 0;
}
