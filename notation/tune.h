#pragma once

#include "notation/bars.h"
#include "notation/key_signature.h"
#include "notation/note_number.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace sonvirel {

// One note of a melody in time, in milliseconds from the melody's start at its own
// tempo.
struct TuneNote {
  double startMs = 0;
  double lengthMs = 0;
  NoteNumber note = 60;
  std::uint8_t velocity = 100;
  // Where it came from: a MIDI file's track (type 1) or channel (type 0); 0 for a
  // script, which has only pitches and times.
  int voice = 0;
};

// A pedal of a MIDI file at its moment: the sustain pedal (controller 64), the
// sostenuto (66) and the soft pedal (67), with the value sent.
struct TuneControl {
  double atMs = 0;
  std::uint8_t controller = 64;
  std::uint8_t value = 0;
  int voice = 0;
};

// A melody as notes in time, ordered by start, then from the highest note down.
struct Tune {
  std::string title; // UTF-8
  std::vector<TuneNote> notes;
  Bars bars; // empty where the melody has none
  // The pedals in time order; empty for a script.
  std::vector<TuneControl> controls;
  // Each voice's name (a MIDI file's track name), indexed by TuneNote::voice; empty
  // where the file names none.
  std::vector<std::string> voiceNames;
  std::optional<KeySignature> key; // a MIDI file's first key signature, if it has one
  // The beat where there are no bars: a file's first tempo (a quarter), a script's tone
  // length; 0 where unknown.
  double quarterMs = 0;
};

} // namespace sonvirel
