#pragma once

#include "notation/note_number.h"

#include <cstdint>
#include <span>

namespace sonvirel {

class MidiPort;
class NoteDisplay;
class Pace;
class PlaybackState;
class Waits;

// Sounds notes with their feedback on the screen, in a fixed order: show, pump, send
// for a note-on; send, show, pump for a note-off. The pumps let input that arrives
// while a note is held run nested, to its end, between two notes.
class NoteSounder {
public:
  static constexpr std::uint8_t Velocity = 127;

  // The staff shows heads only while no playback is active.
  NoteSounder(MidiPort& port, NoteDisplay& display, Waits& waits, const PlaybackState& playback);

  void noteOn(NoteNumber note, std::uint8_t velocity);
  void noteOff(NoteNumber note, std::uint8_t velocity);
  void playNote(NoteNumber note, int ms);
  // On in the given order, then off in the same order (not reversed).
  void playChord(std::span<const NoteNumber> notes, int ms);
  // The equal-tempered note nearest to hz.
  void playFrequency(int hz, int ms);
  // In a melody: held until ms after the melody's last moment, not ms after the note-on.
  void playNote(NoteNumber note, int ms, Pace& pace);
  void playChord(std::span<const NoteNumber> notes, int ms, Pace& pace);
  void playFrequency(int hz, int ms, Pace& pace);

private:
  bool showsStaff() const;

  MidiPort& port_;
  NoteDisplay& display_;
  Waits& waits_;
  const PlaybackState& playback_;
};

} // namespace sonvirel
