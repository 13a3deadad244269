// Starts a program, presses two points of its window through XTest (or a key of a MIDI
// keyboard) while recording the null sink of the benchmark's PulseAudio server, and prints
// what was heard. Alike for Sonvirel and VMPK (clean_sound.sh, midi_in_latency.sh), so
// that both are driven the same way.
//
//   sound_gaps [options] NAME -- PROGRAM [ARGS...]
//     --key N | --at X,Y                 the first point: Sonvirel's key N, or client pixels
//     --second-key N | --second-at X,Y   the second point, pressed in turn with the first
//     --midi-port NAME  press a key of a MIDI keyboard instead of points: a JACK output
//                       port of this client name, made before the program starts (which
//                       is to play from it, e.g. with --input NAME)
//     --net-midi PORT   or send the keyboard's messages as network MIDI (ipMIDI): one UDP
//                       datagram a message to the multicast group 225.0.0.37, this port
//     --midi-key N     the keyboard's key, a note-on at the press, a note-off at the
//                      release (60)
//     --seconds S      gaps: keep sound going for S seconds (60)
//     --every-ms MS    gaps: from press to press, the points taking turns (200)
//     --hold-ms MS     how long each press is held (150)
//     --presses N      onsets: isolated presses after the gap phase (0)
//     --settle-ms MS   after the window is mapped, before the first press (3000)
//
// Output: "gaps G seconds S" (gaps() of sound_checks.h, counted only in the stretch from
// the first press to the last one's end, where sound is expected) with "gap-at" seconds,
// then "ms-awake ..." and "ms-paused ..." for presses 0.3 s and 4 s after the previous
// sound died away: from just before the XTest press (or the MIDI message's send) to the
// first frame above Silence, the recording's own buffering included. A press never heard
// is "lost".
// Exit status 1 when no window came.
#include "child_reaper.h"
#include "command_line.h"
#include "jack_midi_keys.h"
#include "sink_recorder.h"
#include "sound_checks.h"
#include "x_display.h"

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>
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
  std::string midiPort;
  int netMidiPort = 0;
  int midiKey = 60;
  std::string name;
  char** command = nullptr;
};

Options parse(int argc, char** argv) {
  Options o;
  sonvirel::bench::CommandLine line(
      "[--key N | --at X,Y] [--second-key N | --second-at X,Y] [--seconds S] [--every-ms MS] "
      "[--hold-ms MS] [--presses N] [--settle-ms MS] [--midi-port NAME | --net-midi PORT] "
      "[--midi-key N] NAME -- PROGRAM [ARGS...]");
  line.point("--key", "--at", o.first);
  line.point("--second-key", "--second-at", o.second);
  line.number("--seconds", o.seconds, 0.0);
  line.number("--every-ms", o.everyMs, 1);
  line.number("--hold-ms", o.holdMs, 1);
  line.number("--presses", o.presses, 0);
  line.number("--settle-ms", o.settleMs, 0);
  line.text("--midi-port", o.midiPort);
  line.number("--net-midi", o.netMidiPort, 1);
  line.number("--midi-key", o.midiKey, 0);
  o.name = line.parse(argc, argv, 1, o.command)[0];
  const bool midi = !o.midiPort.empty() || o.netMidiPort > 0;
  if (midi == o.first.given() || (!o.midiPort.empty() && o.netMidiPort > 0) || o.midiKey > 127 ||
      o.netMidiPort > 65535)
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

// What a press is: a point of the window through XTest, or a key of a MIDI keyboard.
class Presser {
public:
  virtual ~Presser() = default;
  virtual void press(bool second) = 0;
  virtual void release() = 0;
};

class PointPresser final : public Presser {
public:
  PointPresser(XDisplay& x, WindowId window, WindowPoint first, WindowPoint second)
      : x_(x), first_(first), second_(second) {
    x_.origin(window, originX_, originY_);
  }
  void press(bool second) override {
    const WindowPoint at = second ? second_ : first_;
    x_.moveTo(originX_ + at.x, originY_ + at.y);
    x_.press();
    x_.sync();
  }
  void release() override {
    x_.release();
    x_.sync();
  }

private:
  XDisplay& x_;
  WindowPoint first_, second_;
  int originX_ = 0, originY_ = 0;
};

// Network MIDI as ipMIDI (and drumstick's network input) has it: each message a datagram
// to a multicast group, the port telling one keyboard from another.
class NetMidiKeys {
public:
  explicit NetMidiKeys(int port) : socket_(::socket(AF_INET, SOCK_DGRAM, 0)) {
    to_.sin_family = AF_INET;
    to_.sin_port = htons(std::uint16_t(port));
    inet_pton(AF_INET, "225.0.0.37", &to_.sin_addr);
    // No further than this machine's own network.
    const int hops = 1;
    if (socket_ >= 0)
      setsockopt(socket_, IPPROTO_IP, IP_MULTICAST_TTL, &hops, sizeof hops);
  }
  ~NetMidiKeys() {
    if (socket_ >= 0)
      close(socket_);
  }
  NetMidiKeys(const NetMidiKeys&) = delete;
  NetMidiKeys& operator=(const NetMidiKeys&) = delete;

  bool open() const { return socket_ >= 0; }
  void send(std::initializer_list<std::uint8_t> message) {
    if (sendto(socket_, message.begin(), message.size(), 0, reinterpret_cast<const sockaddr*>(&to_),
               sizeof to_) < 0 &&
        !failed_) {
      failed_ = true; // once is enough to tell
      std::fprintf(stderr, "sound_gaps: network MIDI not sent: %s\n", std::strerror(errno));
    }
  }

private:
  int socket_;
  sockaddr_in to_{};
  bool failed_ = false;
};

template <class Keys> class MidiKeyPresser final : public Presser {
public:
  MidiKeyPresser(Keys& keys, int key) : keys_(keys), key_(std::uint8_t(key)) {}
  void press(bool) override { keys_.send({0x90, key_, 100}); }
  void release() override { keys_.send({0x80, key_, 0}); }

private:
  Keys& keys_;
  std::uint8_t key_;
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
    presser.press(second);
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
  // Appended piece by piece: " " + std::to_string(...) trips GCC 12's -Wrestrict at -O3.
  for (const std::size_t frame : found) {
    at += ' ';
    at += std::to_string(lead + seconds(frame));
  }
  std::printf("%s\n", at.c_str());
  std::fflush(stdout);
}

std::string timedOnset(const Options& o, Presser& presser, SinkRecorder& recorder) {
  const std::size_t mark = recorder.position();
  const auto pressed = Clock::now();
  presser.press(false);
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
  // The keyboard is there before the program starts, as a plugged-in one would be.
  std::unique_ptr<JackMidiKeys> jackKeys;
  std::unique_ptr<NetMidiKeys> netKeys;
  if (!o.midiPort.empty() && !(jackKeys = std::make_unique<JackMidiKeys>(o.midiPort))->open()) {
    std::fprintf(stderr, "sound_gaps: no JACK server for the MIDI port %s\n", o.midiPort.c_str());
    return 2;
  }
  if (o.netMidiPort > 0 && !(netKeys = std::make_unique<NetMidiKeys>(o.netMidiPort))->open()) {
    std::perror("sound_gaps: network MIDI socket");
    return 2;
  }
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
  std::unique_ptr<Presser> pressing;
  if (jackKeys)
    pressing = std::make_unique<MidiKeyPresser<JackMidiKeys>>(*jackKeys, o.midiKey);
  else if (netKeys)
    pressing = std::make_unique<MidiKeyPresser<NetMidiKeys>>(*netKeys, o.midiKey);
  else
    pressing = std::make_unique<PointPresser>(*x, window, o.first, o.second);
  Presser& presser = *pressing;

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
