// Starts a program with fluid_call_probe preloaded, presses a point of its window through
// XTest as a user does, a second apart, and reports how long each press took to reach
// FluidSynth as a note-on: from just before the XTest request to the probe's stamp, both
// by the monotonic clock. One untimed press first warms the synthesizer up. Then asks the
// window to close, as a window manager's close button does.
//
//   press_to_note_on [options] NAME PROBE -- PROGRAM [ARGS...]
//     --key N          press the middle of Sonvirel's key N (its window layout)
//     --at X,Y         press this point of the window instead (client pixels)
//     --presses N      timed presses (5)
//     --gap-ms MS      from press to press (1000)
//     --settle-ms MS   after the window is mapped, before the first press (3000)
//     --switch-instrument N   afterwards, click Sonvirel's instrument option N, then
//     --switch-key KEYSYM     or press this key, and time one more press: the first note
//                             of another instrument
//     --midi-port NAME  press a key of a MIDI keyboard instead: a JACK output port of
//                       this client name, made before the program starts (which is to
//                       play from it, e.g. with --input NAME); each press is a note-on of
//                       key 60 and its release the note-off, timed from just before the
//                       send. The point pressed still is where the window is found.
//
// Output, one fact a line: every line the probe wrote other than note-ons, program changes
// and button reads, prefixed with "probe ", then "libfluidsynth mapped|missing", "note K"
// for the key the warm-up press played, "ms A B C ..." with one figure a timed press (a
// lost press is "lost"), and "read-ms A B C ..." with the part of each until the program
// read the press from its X connection or its MIDI port ("-" when not seen); after
// a switch, "program P" for what channel 0 was given by the note-on after it, and
// "first-ms A" for that press, or "no program change".
// Exit status 1 when no window came or the warm-up press never reached FluidSynth.
#include "child_reaper.h"
#include "command_line.h"
#include "jack_midi_keys.h"
#include "window_layout.h"
#include "x_display.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <memory>
#include <optional>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <utility>

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// The child's end of the probe's pipe, out of the way of the usual descriptors.
constexpr int ProbeFd = 213;

struct Options {
  sonvirel::bench::WindowPoint at;
  int presses = 5;
  int gapMs = 1000;
  int settleMs = 3000;
  std::optional<int> switchInstrument;
  std::string switchKey;
  std::string midiPort;
  std::string name, probe;
  char** command = nullptr;
};

Options parse(int argc, char** argv) {
  Options o;
  sonvirel::bench::CommandLine line(
      "[--key N | --at X,Y] [--presses N] [--gap-ms MS] [--settle-ms MS] "
      "[--switch-instrument N | --switch-key KEYSYM] [--midi-port NAME] NAME PROBE -- PROGRAM "
      "[ARGS...]");
  line.point("--key", "--at", o.at);
  line.number("--presses", o.presses, 1);
  line.number("--gap-ms", o.gapMs, 0);
  line.number("--settle-ms", o.settleMs, 0);
  line.number("--switch-instrument", o.switchInstrument);
  line.text("--switch-key", o.switchKey);
  line.text("--midi-port", o.midiPort);
  const auto words = line.parse(argc, argv, 2, o.command);
  if (!o.at.given())
    line.failWithUsage(argv[0]);
  o.name = words[0];
  o.probe = words[1];
  return o;
}

// What a press is: a mouse button through XTest, or a key of a MIDI keyboard.
class Presser {
public:
  virtual ~Presser() = default;
  virtual void press() = 0;
  virtual void release() = 0;
};

class ButtonPresser final : public Presser {
public:
  explicit ButtonPresser(sonvirel::desktop::XDisplay& x) : x_(x) {}
  void press() override {
    x_.press();
    x_.sync();
  }
  void release() override {
    x_.release();
    x_.sync();
  }

private:
  sonvirel::desktop::XDisplay& x_;
};

class MidiKeyPresser final : public Presser {
public:
  explicit MidiKeyPresser(const std::string& clientName) : keys_(clientName) {}
  // False when there is no JACK server to make the port on.
  bool open() const { return keys_.open(); }
  void press() override { keys_.send({0x90, 60, 100}); }
  void release() override { keys_.send({0x80, 60, 0}); }

private:
  sonvirel::desktop::JackMidiKeys keys_;
};

// The probe's lines, as they come.
class ProbeLines {
public:
  explicit ProbeLines(int fd) : fd_(fd) {}
  ~ProbeLines() { close(fd_); }

  // The next whole line, or nothing once the deadline passed or the writers are gone.
  std::optional<std::string> next(Clock::time_point deadline) {
    for (;;) {
      const auto end = buffer_.find('\n');
      if (end != std::string::npos) {
        std::string line = buffer_.substr(0, end);
        buffer_.erase(0, end + 1);
        return line;
      }
      const auto left = std::chrono::duration_cast<milliseconds>(deadline - Clock::now()).count();
      if (left < 0)
        return std::nullopt;
      pollfd fd{fd_, POLLIN, 0};
      if (poll(&fd, 1, int(left) + 1) <= 0)
        continue;
      char chunk[4096];
      const ssize_t got = read(fd_, chunk, sizeof chunk);
      if (got <= 0)
        return std::nullopt;
      buffer_.append(chunk, std::size_t(got));
    }
  }

private:
  int fd_;
  std::string buffer_;
};

struct NoteOn {
  Clock::time_point at;
  int key = 0;
};

// The last program channel 0 was given, and when; other channels may hold preloaded
// programs.
std::optional<int> channelZeroProgram;
Clock::time_point channelZeroProgramAt;
// When the program last read a press: a button press from its X connection, or a MIDI
// event from its port.
Clock::time_point pressRead;

// The next note-on with a velocity (a note-on of velocity 0 is a release); other lines
// but program changes are passed on to standard output.
std::optional<NoteOn> awaitNoteOn(ProbeLines& lines, Clock::time_point deadline) {
  while (const auto line = lines.next(deadline)) {
    long long ns = 0;
    int channel = 0, key = 0, velocity = 0, program = 0;
    if (std::sscanf(line->c_str(), "note-on %lld %d %d %d", &ns, &channel, &key, &velocity) == 4) {
      if (velocity > 0)
        return NoteOn{Clock::time_point(std::chrono::nanoseconds(ns)), key};
    } else if (std::sscanf(line->c_str(), "x-button-press %lld", &ns) == 1 ||
               std::sscanf(line->c_str(), "midi-in %lld", &ns) == 1) {
      pressRead = Clock::time_point(std::chrono::nanoseconds(ns));
    } else if (std::sscanf(line->c_str(), "program-change %lld %d %d", &ns, &channel, &program) ==
               3) {
      if (channel == 0) {
        channelZeroProgram = program;
        channelZeroProgramAt = Clock::time_point(std::chrono::nanoseconds(ns));
      }
    } else {
      std::printf("probe %s\n", line->c_str());
    }
  }
  return std::nullopt;
}

// Passes on what comes until the deadline; a note-on then is no press of ours.
void passOnUntil(ProbeLines& lines, Clock::time_point deadline) {
  while (Clock::now() < deadline && awaitNoteOn(lines, deadline)) {
  }
}

bool mapsFluidSynth(pid_t pid) {
  std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
  std::string line;
  while (std::getline(maps, line)) {
    if (line.find("libfluidsynth") != std::string::npos)
      return true;
  }
  return false;
}

// Asks, then insists: a program slow to close must not hold up the next round.
void closeAndReap(sonvirel::desktop::XDisplay& x, sonvirel::desktop::WindowId window, pid_t child) {
  if (window)
    x.askToClose(window);
  else
    kill(-child, SIGTERM);
  sonvirel::bench::reapChild(child, std::chrono::seconds(3), std::chrono::seconds(8));
}

// One press from just before the XTest request to the note-on, held 100 ms; " 1.234" or
// " lost". With read, also until the program read the press from its X connection, or
// " -" when it was not seen.
std::string timedPress(Presser& presser, ProbeLines& lines, Clock::time_point& pressed,
                       std::optional<NoteOn>* note = nullptr, std::string* read = nullptr) {
  pressed = Clock::now();
  presser.press();
  const auto reached = awaitNoteOn(lines, pressed + std::chrono::seconds(5));
  if (note)
    *note = reached;
  char figure[32] = " lost";
  if (reached) {
    std::snprintf(figure, sizeof figure, " %.3f",
                  std::chrono::duration<double, std::milli>(reached->at - pressed).count());
  }
  if (read) {
    char readFigure[32] = " -";
    if (reached && pressRead >= pressed && pressRead <= reached->at)
      std::snprintf(readFigure, sizeof readFigure, " %.3f",
                    std::chrono::duration<double, std::milli>(pressRead - pressed).count());
    *read += readFigure;
  }
  std::this_thread::sleep_until(pressed + milliseconds(100));
  presser.release();
  return figure;
}

pid_t startWithProbe(const Options& o, int probeWriteFd) {
  const pid_t child = fork();
  if (child != 0)
    return child;
  setpgid(0, 0); // its own group, so that whatever it starts goes with it
  dup2(probeWriteFd, ProbeFd);
  if (probeWriteFd != ProbeFd)
    close(probeWriteFd);
  setenv("FLUID_CALL_PROBE_FD", std::to_string(ProbeFd).c_str(), 1);
  const char* preload = std::getenv("LD_PRELOAD");
  const std::string preloads = preload && *preload ? o.probe + ":" + preload : o.probe;
  setenv("LD_PRELOAD", preloads.c_str(), 1);
  execvp(o.command[0], o.command);
  std::perror("press_to_note_on: exec");
  _exit(127);
}

} // namespace

int main(int argc, char** argv) {
  const Options o = parse(argc, argv);
  if (access(o.probe.c_str(), R_OK) != 0) {
    std::fprintf(stderr, "press_to_note_on: no probe library at %s\n", o.probe.c_str());
    return 2;
  }
  const auto x = sonvirel::desktop::XDisplay::open();
  if (!x) {
    std::fprintf(stderr, "press_to_note_on: cannot open the X display (or it lacks XTest)\n");
    return 2;
  }
  std::unique_ptr<Presser> presser;
  if (o.midiPort.empty()) {
    presser = std::make_unique<ButtonPresser>(*x);
  } else if (auto keys = std::make_unique<MidiKeyPresser>(o.midiPort); keys->open()) {
    presser = std::move(keys);
  } else {
    std::fprintf(stderr, "press_to_note_on: no JACK server for the MIDI port %s\n",
                 o.midiPort.c_str());
    return 2;
  }
  int pipeFds[2];
  if (pipe2(pipeFds, O_CLOEXEC) != 0) {
    std::perror("press_to_note_on: pipe");
    return 2;
  }
  const pid_t child = startWithProbe(o, pipeFds[1]);
  close(pipeFds[1]);
  if (child < 0) {
    std::perror("press_to_note_on: fork");
    return 2;
  }
  ProbeLines lines(pipeFds[0]);

  const auto window = x->awaitMapped(o.name, std::chrono::seconds(30));
  if (!window) {
    std::fprintf(stderr, "press_to_note_on: no window \"%s\" within 30 s\n", o.name.c_str());
    closeAndReap(*x, 0, child);
    return 1;
  }
  int originX = 0, originY = 0;
  x->origin(window, originX, originY);
  x->moveTo(originX + o.at.x, originY + o.at.y);
  x->sync();
  passOnUntil(lines, Clock::now() + milliseconds(o.settleMs)); // the program settles
  std::printf("libfluidsynth %s\n", mapsFluidSynth(child) ? "mapped" : "missing");

  presser->press();
  const auto warmUp = awaitNoteOn(lines, Clock::now() + std::chrono::seconds(10));
  std::this_thread::sleep_for(milliseconds(100));
  presser->release();
  if (!warmUp) {
    std::printf("no note-on within 10 s of the first press\n");
    std::fflush(stdout);
    closeAndReap(*x, window, child);
    return 1;
  }
  std::printf("note %d\n", warmUp->key);

  std::string figures = "ms";
  std::string reads = "read-ms";
  auto next = Clock::now() + milliseconds(o.gapMs);
  Clock::time_point pressed;
  for (int press = 0; press < o.presses; ++press) {
    passOnUntil(lines, next);
    figures += timedPress(*presser, lines, pressed, nullptr, &reads);
    next = pressed + milliseconds(o.gapMs);
  }
  std::printf("%s\n%s\n", figures.c_str(), reads.c_str());

  if (o.switchInstrument || !o.switchKey.empty()) {
    passOnUntil(lines, next);
    channelZeroProgram.reset();
    if (o.switchInstrument) {
      const auto option = sonvirel::desktop::layout::instrumentOption(*o.switchInstrument);
      x->moveTo(originX + option.centreX(), originY + option.centreY());
      x->press();
      x->release();
      x->moveTo(originX + o.at.x, originY + o.at.y);
    } else {
      x->pressKey(o.switchKey);
      x->releaseKey(o.switchKey);
    }
    x->sync();
    // A program may go out at the switch, or only with the next note.
    passOnUntil(lines, Clock::now() + milliseconds(o.gapMs));
    std::optional<NoteOn> note;
    const std::string figure = timedPress(*presser, lines, pressed, &note);
    if (channelZeroProgram)
      std::printf("program %d\nfirst-ms%s\n", *channelZeroProgram, figure.c_str());
    else
      std::printf("no program change\n");
    // Sent with the press, the program change is timed to the note-on it precedes.
    if (channelZeroProgram && note && channelZeroProgramAt >= pressed)
      std::printf(
          "change-to-note-on-ms %.3f\n",
          std::chrono::duration<double, std::milli>(note->at - channelZeroProgramAt).count());
  }
  std::fflush(stdout);
  closeAndReap(*x, window, child);
  return 0;
}
