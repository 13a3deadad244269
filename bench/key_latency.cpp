// How long a press on a key of the on-screen keyboard takes to become a note-on, and
// what one note-on plus note-off costs. Blocking waits take no time here, so the 800 ms
// hold of a key press does not hide the work. Prints figures; judges nothing.
//
//   key_latency [--presses N] [--input send|window|xtest|all]
//
// send:   the press is sent straight to the key widget (QApplication::sendEvent).
// window: the press enters at the top-level window, as the platform plugin hands it on,
//         and Qt finds the key under it.
// xtest:  the X server makes the press (XTest); only under QT_QPA_PLATFORM=xcb.
#include "bench_window.h"
#include "no_sleep_waits.h"
#include "sample_stats.h"
#include "timestamping_midi_output.h"
#include "x_display.h"

#include "core/sound_core.h"
#include "notation/note_number.h"
#include "platform/application.h"
#include "platform/guarded_application.h"
#include "window/main_window.h"
#include "window/probe/main_window_probe.h"
#include "window/toolkit/key_shape.h"

#include <QMouseEvent>
#include <QTest>
#include <QTimer>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <optional>
#include <string>

using namespace sonvirel;
using namespace sonvirel::bench;

namespace {

constexpr int KeyCount = HighestNote - LowestNote + 1;

struct Options {
  int presses = 2000;
  std::string input = "all";
};

Options parseOptions(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--presses") && i + 1 < argc) {
      o.presses = std::max(1, std::atoi(argv[++i]));
    } else if (!std::strcmp(argv[i], "--input") && i + 1 < argc) {
      o.input = argv[++i];
    } else {
      std::fprintf(stderr, "usage: %s [--presses N] [--input send|window|xtest|all]\n", argv[0]);
      std::exit(2);
    }
  }
  return o;
}

int noteOf(int press) { return LowestNote + press % KeyCount; }

// One way of pressing a key: returns the moment just before the press left, or nothing
// when the press produced no note-on of that key.
using PressFn = std::function<std::optional<Clock::time_point>(int note)>;

// Notes when a press reaches a key widget, before the key itself handles it.
class PressArrival final : public QObject {
public:
  explicit PressArrival(MainWindowProbe w) {
    for (int i = 0; i < KeyCount; ++i)
      keys_[static_cast<std::size_t>(i)] = w.key(LowestNote + i);
    for (KeyShape* key : keys_)
      key->installEventFilter(this);
  }
  ~PressArrival() override {
    for (KeyShape* key : keys_)
      key->removeEventFilter(this);
  }
  Clock::time_point at{};

protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::MouseButtonPress)
      at = Clock::now();
    return false;
  }

private:
  std::array<KeyShape*, KeyCount> keys_;
};

struct Run {
  std::vector<double> latencies; // press sent -> note-on
  std::vector<double> delivery;  // press sent -> the key widget has it
  std::vector<double> handling;  // the key widget has it -> note-on
  int missed = 0;
};

Run pressEveryKey(MainWindowProbe w, const PressFn& press, int presses,
                  TimestampingMidiOutput& out) {
  Run run;
  run.latencies.reserve(static_cast<std::size_t>(presses));
  // One round over every key first: glyph caches and first paints are not the figure.
  for (int i = 0; i < KeyCount; ++i)
    press(noteOf(i));
  PressArrival arrival(w);
  for (int i = 0; i < presses; ++i) {
    const int note = noteOf(i);
    const std::size_t before = out.noteOns.size();
    const std::optional<Clock::time_point> sent = press(note);
    if (!sent || out.noteOns.size() != before + 1 || out.noteOns[before].key != note) {
      ++run.missed;
      continue;
    }
    const Clock::time_point noteOn = out.noteOns[before].at;
    run.latencies.push_back(microseconds(noteOn - *sent));
    run.delivery.push_back(microseconds(arrival.at - *sent));
    run.handling.push_back(microseconds(noteOn - arrival.at));
  }
  return run;
}

void report(const char* what, const Run& run) {
  printMicroseconds(what, run.latencies);
  printMicroseconds("  of it: until the key has it", run.delivery);
  printMicroseconds("  of it: the key's handler", run.handling);
  if (run.missed > 0)
    std::printf("%-34s %d presses gave no note-on of their key\n", "", run.missed);
}

std::optional<Clock::time_point> sendToKey(MainWindowProbe w, int note) {
  KeyShape* key = w.key(note);
  const QPointF at(key->rect().center());
  QMouseEvent press(QEvent::MouseButtonPress, at, key->mapToGlobal(at), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
  QMouseEvent release(QEvent::MouseButtonRelease, at, key->mapToGlobal(at), Qt::LeftButton,
                      Qt::NoButton, Qt::NoModifier);
  const auto sent = Clock::now();
  QApplication::sendEvent(key, &press);
  QApplication::sendEvent(key, &release);
  return sent;
}

std::optional<Clock::time_point> pressOnWindow(MainWindowProbe w, int note) {
  KeyShape* key = w.key(note);
  QWindow* window = key->window()->windowHandle();
  const QPoint at = window->mapFromGlobal(key->mapToGlobal(key->rect().center()));
  const auto sent = Clock::now();
  QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, at);
  QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, at);
  return sent;
}

// Runs the event loop, as the idle program does, until a note-on beyond `count` has left
// or a second has passed.
bool awaitNoteOn(TimestampingMidiOutput& out, std::size_t count, QTimer& guard) {
  bool timedOut = false;
  const auto connection = QObject::connect(&guard, &QTimer::timeout, [&] { timedOut = true; });
  while (out.noteOns.size() <= count && !timedOut)
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  QObject::disconnect(connection);
  return !timedOut;
}

std::optional<Clock::time_point> pressThroughServer(MainWindowProbe w, desktop::XDisplay& pointer,
                                                    TimestampingMidiOutput& out, int note) {
  KeyShape* key = w.key(note);
  const QPoint at = key->mapToGlobal(key->rect().center());
  // Moving there makes enter and leave events: let them pass before the clock starts.
  pointer.moveTo(at.x(), at.y());
  pointer.sync();
  QTest::qWait(2);

  QTimer guard;
  guard.setSingleShot(true);
  guard.start(1000);
  const std::size_t before = out.noteOns.size();
  const auto sent = Clock::now();
  pointer.press();
  const bool arrived = awaitNoteOn(out, before, guard);
  pointer.release();
  pointer.sync();
  QTest::qWait(2);
  if (!arrived)
    return std::nullopt;
  return sent;
}

void measureNotePairs(SoundCore& core, int pairs) {
  std::vector<double> costs;
  costs.reserve(static_cast<std::size_t>(pairs));
  for (int i = -KeyCount; i < pairs; ++i) {
    const auto note = static_cast<NoteNumber>(noteOf(i + KeyCount));
    const auto start = Clock::now();
    core.pressNote(note, 127);
    core.releaseNote(note);
    const auto end = Clock::now();
    if (i >= 0)
      costs.push_back(microseconds(end - start));
  }
  printMicroseconds("note-on + note-off pair", costs);
}

// Not timed: shows that a press repaints what it should, so the figures above include
// the painting and not only the message.
class PaintCounter final : public QObject {
public:
  int paints = 0;

protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint)
      ++paints;
    return false;
  }
};

void countPaints(MainWindowProbe w) {
  PaintCounter counter;
  qApp->installEventFilter(&counter);
  for (int i = 0; i < KeyCount; ++i)
    sendToKey(w, noteOf(i));
  qApp->removeEventFilter(&counter);
  std::printf("paint events per press (untimed round): %.1f\n",
              static_cast<double>(counter.paints) / KeyCount);
}

bool wanted(const Options& o, const char* input) { return o.input == "all" || o.input == input; }

} // namespace

int main(int argc, char** argv) {
  const Options options = parseOptions(argc, argv);
  prepareEnvironment();
  ErrorsOnStderr errors;
  GuardedApplication app(argc, argv, errors);
  application::setTitle("Sonvirel");

  TimestampingMidiOutput out;
  NoSleepWaits waits;
  SoundCore core(out, waits);

  const QString platform = QGuiApplication::platformName();
  std::printf("key_latency: Qt %s, platform %s, %d presses over %d keys\n", qVersion(),
              qPrintable(platform), options.presses, KeyCount);
  {
    MainWindow window(core, errors, QString()); // keeps no practice choice
    MainWindowProbe w(window);
    if (!showAndActivate(window))
      std::printf("(the window did not become active; measuring all the same)\n");

    if (wanted(options, "send"))
      report("press sent to the key -> note-on",
             pressEveryKey(
                 w, [&](int note) { return sendToKey(w, note); }, options.presses, out));
    if (wanted(options, "window"))
      report("press at the window -> note-on",
             pressEveryKey(
                 w, [&](int note) { return pressOnWindow(w, note); }, options.presses, out));
    if (wanted(options, "xtest")) {
      std::unique_ptr<desktop::XDisplay> pointer =
          platform == "xcb" ? desktop::XDisplay::open() : nullptr;
      if (pointer)
        report("press by the X server -> note-on",
               pressEveryKey(
                   w, [&](int note) { return pressThroughServer(w, *pointer, out, note); },
                   options.presses, out));
      else
        std::printf("%-34s skipped: needs QT_QPA_PLATFORM=xcb and XTest\n",
                    "press by the X server -> note-on");
    }
    measureNotePairs(core, options.presses);
    countPaints(w);
    std::printf("goals: median <= 1000 us, p99 <= 3000 us\n");
  }
  return 0;
}
