#pragma once

#include "notation/tune.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>

namespace sonvirel {

// Why a file is refused. Each has a fixed text for people, in the program's words.
enum class MidiFileProblem {
  NotMidi,         // no "MThd" header
  Truncated,       // ends inside a chunk or an event
  Damaged,         // a byte where none may stand (a data byte with no status before it)
  UnsupportedType, // type 2: independent sequences
  TooLarge,        // over MaxBytes
  TooManyNotes,    // over MaxNotes
  TooLong,         // a note ends after MaxLengthMs
  ZeroTempo,
  ZeroDivision,
  NoNotes, // none that plays: nothing, or percussion only
};

class MidiFileError : public std::runtime_error {
public:
  explicit MidiFileError(MidiFileProblem problem);
  MidiFileProblem problem() const { return problem_; }

private:
  MidiFileProblem problem_;
};

// What a file may hold before it counts as absurd.
struct MidiFileLimits {
  static constexpr std::size_t MaxBytes = 10 * 1024 * 1024;
  static constexpr std::size_t MaxNotes = 100'000;
  static constexpr double MaxLengthMs = 10.0 * 60 * 60 * 1000;
};

struct ReadTune {
  Tune tune;
  // Notes outside the keyboard, moved into it by whole octaves.
  int notesMoved = 0;
};

// Reads a Standard MIDI File of type 0 or 1 into a Tune: the tempo map of every track
// (SMPTE time too), running status, chords; sysex and meta events other than tempo and
// the first track's name are skipped. A note-on of velocity 0 is a note-off; a note-on
// of a pitch already held on its channel ends the held one there; a note left held ends
// with its track. Percussion (channel 10) is left out. The title is the first track's
// name, else fallbackTitle. Throws MidiFileError.
ReadTune readMidiFile(std::span<const std::uint8_t> bytes, const std::string& fallbackTitle);

} // namespace sonvirel
