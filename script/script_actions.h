#pragma once

#include "notation/note_number.h"

#include <span>

namespace sonvirel {

// What a melody script line can do. The window sounds these for real; tests and the
// fuzz target record or ignore them.
class ScriptActions {
public:
  virtual ~ScriptActions() = default;

  virtual void playNote(NoteNumber note, int ms) = 0;
  // Two to six notes, in the order the line lists them.
  virtual void playChord(std::span<const NoteNumber> notes, int ms) = 0;
  virtual void noteOn(NoteNumber note, std::uint8_t velocity) = 0;
  virtual void noteOff(NoteNumber note, std::uint8_t velocity) = 0;
  virtual void sleep(int ms) = 0;
};

} // namespace sonvirel
