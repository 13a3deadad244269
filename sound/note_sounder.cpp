#include "sound/note_sounder.h"

#include "platform/pace.h"
#include "platform/waits.h"
#include "sound/midi_port.h"
#include "sound/note_display.h"
#include "sound/note_frequency.h"
#include "sound/playback_state.h"

namespace sonvirel {

NoteSounder::NoteSounder(MidiPort& port, NoteDisplay& display, Waits& waits,
                         const PlaybackState& playback)
    : port_(port), display_(display), waits_(waits), playback_(playback) {}

bool NoteSounder::showsStaff() const { return !playback_.active(); }

void NoteSounder::noteOn(NoteNumber note, std::uint8_t velocity) {
  display_.showKey(note, true);
  if (showsStaff())
    display_.showStaffHead(note, true);
  display_.showFrequency(noteToHz(note));
  waits_.pumpMessages();
  port_.send({ShortMessage::NoteOn, note, velocity});
}

void NoteSounder::noteOff(NoteNumber note, std::uint8_t velocity) {
  port_.send({ShortMessage::NoteOff, note, velocity});
  display_.showKey(note, false);
  if (showsStaff())
    display_.showStaffHead(note, false);
  waits_.pumpMessages();
}

void NoteSounder::playNote(NoteNumber note, int ms) {
  noteOn(note, Velocity);
  waits_.wait(ms);
  noteOff(note, Velocity);
}

void NoteSounder::playChord(std::span<const NoteNumber> notes, int ms) {
  for (NoteNumber n : notes)
    noteOn(n, Velocity);
  waits_.wait(ms);
  for (NoteNumber n : notes)
    noteOff(n, Velocity);
}

void NoteSounder::playFrequency(int hz, int ms) { playNote(hzToNote(hz), ms); }

void NoteSounder::playNote(NoteNumber note, int ms, Pace& pace) {
  noteOn(note, Velocity);
  pace.waitFor(ms);
  noteOff(note, Velocity);
}

void NoteSounder::playChord(std::span<const NoteNumber> notes, int ms, Pace& pace) {
  for (NoteNumber n : notes)
    noteOn(n, Velocity);
  pace.waitFor(ms);
  for (NoteNumber n : notes)
    noteOff(n, Velocity);
}

void NoteSounder::playFrequency(int hz, int ms, Pace& pace) { playNote(hzToNote(hz), ms, pace); }

} // namespace sonvirel
