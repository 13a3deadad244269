// Feeds arbitrary bytes to the MIDI file reader. Besides the sanitizers, it checks what
// the player relies on: every note within the keyboard, in order, of a sane length and
// time, and never more than the limits allow.
#include "midifile/midi_file_reader.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace sonvirel;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  ReadTune read;
  try {
    read = readMidiFile(std::span(data, size), "fuzz");
  } catch (const MidiFileError&) {
    return 0;
  }
  const auto& notes = read.tune.notes;
  if (notes.empty() || notes.size() > MidiFileLimits::MaxNotes || read.tune.title.empty())
    std::abort();
  for (std::size_t i = 0; i < notes.size(); ++i) {
    const TuneNote& n = notes[i];
    if (!isKeyboardNote(n.note) || n.velocity == 0 || n.velocity > 127 ||
        !std::isfinite(n.startMs) || n.startMs < 0 || n.lengthMs < 0 ||
        n.startMs + n.lengthMs > MidiFileLimits::MaxLengthMs)
      std::abort();
    if (i > 0 && (notes[i - 1].startMs > n.startMs ||
                  (notes[i - 1].startMs == n.startMs && notes[i - 1].note < n.note)))
      std::abort();
  }
  return 0;
}
