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

#include "core/sound_core.h"
#include "platform/application.h"
#include "platform/guarded_application.h"
#include "player/melodies.h"
#include "player/melody_resource.h"
#include "script/script_line.h"
#include "script/script_text.h"
#include "window/main_window.h"
#include "window/probe/main_window_probe.h"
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

constexpr int FurElise = melodyEntry("Für Elise"); // what the window starts with

int parseLines(int argc, char** argv) {
  if (argc == 1)
    return 0;
  if (argc == 3 && !std::strcmp(argv[1], "--lines") && std::atoi(argv[2]) > 0)
    return std::atoi(argv[2]);
  std::fprintf(stderr, "usage: %s [--lines N]\n", argv[0]);
  std::exit(2);
}

// Puts the first lines of the piece into the folder, so that a player that looks there
// plays only those.
void cutShort(const QTemporaryDir& folder, int lines) {
  const QString name = QString::fromUtf8(Melodies[FurElise].script.data());
  const QByteArray script = melodyResource({}, name);
  const std::vector<std::string> all =
      splitScriptLines(std::string_view(script.constData(), script.size()));
  QFile file(folder.filePath(name));
  if (!file.open(QIODevice::WriteOnly))
    std::exit(1);
  for (std::size_t i = 0; i < all.size() && i < static_cast<std::size_t>(lines); ++i)
    file.write(QByteArray::fromStdString((i ? "\r\n" : "") + all[i]));
}

// CPU time this thread has used: tells work apart from waiting for a core.
double threadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

double ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

} // namespace

int main(int argc, char** argv) {
  const int lines = parseLines(argc, argv);
  prepareEnvironment();
  ErrorsOnStderr errors;
  GuardedApplication app(argc, argv, errors);
  application::setTitle("Sonvirel");

  TimestampingMidiOutput out;
  MeasuredWaits waits;
  {
    QTemporaryDir folder;
    if (lines)
      cutShort(folder, lines);
    SoundCore core(out, waits, lines ? folder.path() : QString());
    MainWindow window(core, errors, QString()); // keeps no practice choice
    MainWindowProbe w(window);
    showAndActivate(window);
    std::printf("melody_timing: Qt %s, platform %s, %s\n", qVersion(),
                qPrintable(QGuiApplication::platformName()),
                lines ? qPrintable(QString("first %1 lines only (a quick look)").arg(lines))
                      : "the whole piece");
    std::fflush(stdout);

    const std::size_t onsBefore = out.noteOns.size();
    const double cpuStart = threadCpuMs();
    const auto start = Clock::now();
    w.playStopButton()->click();
    const auto total = Clock::now() - start;
    const double cpu = threadCpuMs() - cpuStart;

    const auto notes = static_cast<double>(out.noteOns.size() - onsBefore);
    const double requested = static_cast<double>(waits.requestedMs);
    const double work = ms(total - waits.slept);
    std::printf("note-ons %.0f, waits %ld, asked to wait %.0f ms\n", notes, waits.sleeps,
                requested);
    std::printf("real duration %.1f ms, of it inside waits %.1f ms\n", ms(total), ms(waits.slept));
    std::printf("duration / waits asked        %.5f   (goal <= 1.005)\n",
                requested > 0 ? ms(total) / requested : 0.0);
    std::printf("overshoot per wait            %.1f us\n",
                waits.sleeps ? 1000 * (ms(waits.slept) - requested) / waits.sleeps : 0.0);
    std::printf("work between waits per note   %.1f us\n", notes > 0 ? 1000 * work / notes : 0.0);
    std::printf("CPU time of the thread / note %.1f us\n", notes > 0 ? 1000 * cpu / notes : 0.0);
  }
  return 0;
}
