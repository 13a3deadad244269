// Opening a MIDI file of 100,000 notes (type 1: a tempo track with a change every
// bar, eight tracks of chords and runs), as "Melodie öffnen…" does: the time of each
// opening and the memory the first one costs, beside the goals. Prints figures only.
#include "midi_file_writer.h"
#include "player/melody_file.h"
#include "sample_stats.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <fstream>
#include <string>

using namespace sonvirel;
using namespace sonvirel::test;

namespace {

constexpr int Notes = 100'000;
constexpr int Tracks = 8;
constexpr int Openings = 10;
constexpr double GoalMs = 200;
constexpr double GoalMiB = 20;

std::vector<std::uint8_t> hundredThousandNotes() {
  std::vector<MidiTrack> tracks(Tracks + 1);
  for (int bar = 0; bar < Notes / Tracks / 4; ++bar)
    tracks[0].tempo(bar == 0 ? 0 : 4 * 480, 400'000 + bar % 7 * 20'000);
  tracks[0].end();
  for (int t = 1; t <= Tracks; ++t) {
    MidiTrack& track = tracks[t];
    track.name(0, "Stimme " + std::to_string(t));
    for (int i = 0; i < Notes / Tracks; ++i) {
      const int note = 28 + (i * 7 + t * 5) % 80; // some below and above the keyboard
      // Runs of note-ons with running status, every fourth note a chord with the last.
      track.on(0, t - 1, note, 64 + i % 60);
      track.off(i % 4 == 0 ? 0 : 240, t - 1, note);
    }
    track.end();
  }
  return midiFile(1, 480, tracks);
}

// Resident memory now and at its peak, in KiB, from /proc.
long statusKiB(const char* field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind(field, 0) == 0)
      return std::stol(line.substr(std::string(field).size()));
  return -1;
}

// From here on the peak is measured anew (Linux 4.0 and later).
bool resetPeak() {
  std::ofstream clear("/proc/self/clear_refs");
  clear << "5";
  return static_cast<bool>(clear.flush());
}

} // namespace

int main() {
  QTemporaryDir dir;
  const QString path = dir.filePath("hundred_thousand.mid");
  {
    const std::vector<std::uint8_t> bytes = hundredThousandNotes();
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<qint64>(bytes.size())) != static_cast<qint64>(bytes.size())) {
      std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
      return 1;
    }
    std::printf("file: %d notes in %d tracks, %zu bytes\n", Notes, Tracks, bytes.size());
  }

  const bool peakReset = resetPeak();
  const long before = statusKiB("VmRSS:");
  std::vector<double> ms;
  double firstPeakMiB = 0;
  for (int i = 0; i < Openings; ++i) {
    QElapsedTimer timer;
    timer.start();
    const std::shared_ptr<const OpenedMelody> melody = openMelodyFile(path);
    ms.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
    if (i == 0) {
      firstPeakMiB = static_cast<double>(statusKiB("VmHWM:") - before) / 1024;
      std::printf("read: %zu notes, %d moved into the keyboard, title \"%s\"\n",
                  melody->tune.notes.size(), melody->notesMoved, melody->title.c_str());
    }
  }
  std::printf("open, first          %8.1f ms   (goal under %.0f ms)\n", ms.front(), GoalMs);
  std::printf("open, median of %2d   %8.1f ms   max %.1f ms\n", Openings, percentile(ms, 0.5),
              percentile(ms, 1.0));
  if (peakReset)
    std::printf("memory, peak RSS delta of the first opening %6.1f MiB   (goal under %.0f MB)\n",
                firstPeakMiB, GoalMiB);
  else
    std::printf("memory: the peak could not be reset here; not measured\n");
  return 0;
}
