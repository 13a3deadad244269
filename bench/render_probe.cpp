// Prints the figures behind the built-in synthesizer's choices: how long it takes
// to get ready (with the audio attempt), how much memory it holds, and how loud one
// note and a six-note chord at velocity 127 are at the chosen gain, per GM program.
#include "audio/audio_environment.h"
#include "audio/output_keeper.h"
#include "outputs/program_outputs.h"
#include "sample_stats.h"
#include "signal_measures.h"
#include "sound/instruments.h"
#include "synth/builtin_synth.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

using namespace sonvirel;
using Clock = std::chrono::steady_clock;

namespace {

double msSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The kernel's high-water mark of resident memory for the whole process. It never falls when a
// synthesizer is destroyed, so the two figures main prints are cumulative. Gives -1 when the
// status has no such line.
long peakResidentKb() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    // A match at position 0 makes this a prefix test; the number starts after the six characters
    // of the label, and stol skips the blanks before it and stops at the unit.
    if (line.rfind("VmHWM:", 0) == 0)
      return std::stol(line.substr(6));
  }
  return -1;
}

// Renders the whole stretch in one call, on the caller's thread and at no real-time pace, and
// gives the louder channel's peak.
float renderedPeak(BuiltinSynth& synth, double seconds) {
  const int frames = int(seconds * BuiltinSynth::SampleRate);
  test::Stereo out{std::vector<float>(frames), std::vector<float>(frames)};
  synth.render(out.left.data(), out.right.data(), frames);
  return std::max(test::peak(out.left), test::peak(out.right));
}

// Peak of the notes struck together on a fresh synthesizer playing program.
float strikePeak(const std::string& soundfont, int program, const std::vector<int>& notes) {
  // A new synthesizer for each strike, so that no tail of an earlier chord adds to the peak.
  BuiltinSynth synth({.soundfont = soundfont, .startAudio = false});
  // The program change goes before the note-ons, as it only applies to notes struck after it.
  synth.send({0xC0, std::uint8_t(program), 0});
  for (int note : notes)
    synth.send({0x90, std::uint8_t(note), 127});
  // Nothing is rendered until every note-on is sent, so the notes of a chord start together.
  return renderedPeak(synth, 1.5);
}

} // namespace

int main() {
  // Both calls come before the clock starts, so their own time is not in the first figure.
  keepJackFromStartingAServer();
  prepareAudioEnvironment();
  const auto start = Clock::now();
  std::string soundfont;
  {
    BuiltinSynth synth({});
    std::printf("first synthesizer, with the audio attempt: %.1f ms\n", msSince(start));
    std::printf("  soundfont %s, driver '%s', silent because '%s'\n", synth.soundfont().c_str(),
                synth.audioDriver().c_str(), synth.silentReason().c_str());
    // Copied out because the synthesizer ends with this block; the strikes below then use the
    // soundfont reported here.
    soundfont = synth.soundfont();
  }
  {
    const auto attempt = Clock::now();
    KeeperSetup setup;
    // This callback leaves the buffers alone and returns false: only the start is of interest
    // here.
    setup.render = [](float*, float*, int) { return false; };
    const std::unique_ptr<OutputKeeper> audio = OutputKeeper::start(std::move(setup));
    std::printf("the audio attempt alone: %.1f ms (driver '%s')\n", msSince(attempt),
                audio->name().c_str());
  }
  {
    const auto again = Clock::now();
    ProgramOutputs outputs({});
    const auto listed = Clock::now();
    const std::size_t count = outputs.names().size();
    // Taken before the port is opened; the later figure counts from before the outputs were
    // constructed, so it includes this one.
    const double listMs = msSince(listed);
    const std::unique_ptr<MidiOutputPort> builtin = outputs.open(outputs.defaultName());
    std::printf("program outputs: %zu listed in %.1f ms, the built-in open after %.1f ms\n", count,
                listMs, msSince(again));
  }
  std::printf("peak resident memory so far: %ld kB\n", peakResidentKb());

  // Six notes each: one shape in three octaves, a high chord, and a cluster of neighbouring
  // semitones.
  const std::vector<std::vector<int>> chords = {{60, 64, 67, 72, 76, 79},
                                                {48, 52, 55, 60, 64, 67},
                                                {36, 40, 43, 48, 52, 55},
                                                {84, 88, 91, 93, 94, 96},
                                                {60, 61, 62, 63, 64, 65}};
  std::vector<double> ones, chordPeaks;
  for (int program = 0; program < 128; ++program) {
    // One single note and five chords make six fresh synthesizers a program, 768 in all.
    ones.push_back(strikePeak(soundfont, program, {69}));
    float loudest = 0;
    for (const auto& chord : chords)
      loudest = std::max(loudest, strikePeak(soundfont, program, chord));
    chordPeaks.push_back(loudest);
  }
  // Rendered samples are floats, so a peak can be told at or beyond full scale.
  const auto clipping =
      std::count_if(chordPeaks.begin(), chordPeaks.end(), [](double p) { return p >= 1.0; });
  std::printf("gain %.2f, velocity 127, peaks (full scale 1):\n", BuiltinSynth::Gain);
  std::printf("  piano: one note %.3f, six-note chord %.3f\n", ones[0], chordPeaks[0]);
  std::printf("  one note over programs: min %.3f median %.3f max %.3f\n", percentile(ones, 0),
              percentile(ones, 0.5), percentile(ones, 1));
  std::printf("  chord over programs: median %.3f p90 %.3f max %.3f; %ld of 128 reach full "
              "scale\n",
              percentile(chordPeaks, 0.5), percentile(chordPeaks, 0.9), percentile(chordPeaks, 1),
              long(clipping));
  std::printf("  chord peaks of the instruments the window offers:");
  for (int program : choosablePrograms())
    std::printf(" %d:%.2f", program, chordPeaks[static_cast<std::size_t>(program)]);
  std::printf("\n");
  std::printf("peak resident memory: %ld kB\n", peakResidentKb());
  return 0;
}
