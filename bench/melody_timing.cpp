// Plays "Für Elise" (the third built-in melody) with real waits and prints how far the
// real duration runs past the waits the script asked for, and what the work between two
// waits costs per note. Prints figures; judges nothing.
//
//   melody_timing [--lines N]
//
// Without --lines the playback starts exactly as a click on "Melodie spielen" does. With
// it, the script is cut after N lines for a quick look; only the full piece counts.
#include "bench_window.h"
#include "measured_waits.h"
#include "timestamping_midi_output.h"

#include "platform/application.h"
#include "platform/guarded_application.h"
#include "playback/player/melody_resource.h"
#include "playback/script_line.h"
#include "playback/script_text.h"
#include "support/main_window_probe.h"
#include "window/main_window.h"
#include "window/toolkit/list_box.h"
#include "window/toolkit/number_stepper.h"

#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

using namespace sonvirel;
using namespace sonvirel::bench;

namespace {

constexpr int FurElise = 2; // its row in the melody list

int ParseLines(int argc, char** argv) {
  if (argc == 1)
    return 0;
  if (argc == 3 && !std::strcmp(argv[1], "--lines") && std::atoi(argv[2]) > 0)
    return std::atoi(argv[2]);
  std::fprintf(stderr, "usage: %s [--lines N]\n", argv[0]);
  std::exit(2);
}

// Puts the first lines of the piece where the player finds its scripts, so that a
// click plays only those.
void CutShort(const QTemporaryDir& folder, int lines) {
  const QString name = QString("MELO%1").arg(FurElise + 1);
  const QByteArray script = melodyResource(name);
  const std::vector<std::string> all =
      splitScriptLines(std::string_view(script.constData(), script.size()));
  QFile file(folder.filePath(name));
  if (!file.open(QIODevice::WriteOnly))
    std::exit(1);
  for (std::size_t i = 0; i < all.size() && i < static_cast<std::size_t>(lines); ++i)
    file.write(QByteArray::fromStdString((i ? "\r\n" : "") + all[i]));
  setMelodyFolder(folder.path());
}

// CPU time this thread has used: tells work apart from waiting for a core.
double ThreadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

} // namespace

int main(int argc, char** argv) {
  const int lines = ParseLines(argc, argv);
  PrepareEnvironment();
  GuardedApplication app(argc, argv);
  application::setTitle("Sonvirel");
  ReportErrorsOnStderr();

  TimestampingMidiOutput out;
  MeasuredWaits waits;
  setMidiOutput(&out);
  setWaits(&waits);
  {
    QTemporaryDir folder;
    if (lines)
      CutShort(folder, lines);
    MainWindow window;
    MainWindowProbe w(window);
    ShowAndActivate(window);
    w.melodyList()->setItemIndex(FurElise);
    std::printf("melody_timing: Qt %s, platform %s, %s\n", qVersion(),
                qPrintable(QGuiApplication::platformName()),
                lines ? qPrintable(QString("first %1 lines only (a quick look)").arg(lines))
                      : "the whole piece");
    std::fflush(stdout);

    const std::size_t onsBefore = out.noteOns.size();
    const double cpuStart = ThreadCpuMs();
    const auto start = Clock::now();
    w.playStopButton()->click();
    const auto total = Clock::now() - start;
    const double cpu = ThreadCpuMs() - cpuStart;

    const auto notes = static_cast<double>(out.noteOns.size() - onsBefore);
    const double requested = static_cast<double>(waits.requestedMs);
    const double work = Ms(total - waits.slept);
    std::printf("note-ons %.0f, waits %ld, asked to wait %.0f ms\n", notes, waits.sleeps,
                requested);
    std::printf("real duration %.1f ms, of it inside waits %.1f ms\n", Ms(total), Ms(waits.slept));
    std::printf("duration / waits asked        %.5f   (goal <= 1.005)\n",
                requested > 0 ? Ms(total) / requested : 0.0);
    std::printf("overshoot per wait            %.1f us\n",
                waits.sleeps ? 1000 * (Ms(waits.slept) - requested) / waits.sleeps : 0.0);
    std::printf("work between waits per note   %.1f us\n", notes > 0 ? 1000 * work / notes : 0.0);
    std::printf("CPU time of the thread / note %.1f us\n", notes > 0 ? 1000 * cpu / notes : 0.0);
  }
  setWaits(nullptr);
  setMidiOutput(nullptr);
  return 0;
}
