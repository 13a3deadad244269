// Every note passes through NoteOn and NoteOff: the key colour, the staff head (only
// while no playback runs), the frequency label, a message pump and the MIDI message.
// The pump comes before the note-on and after the note-off, so input that arrives
// while a note is held runs nested, to its end, between two notes.
#include "sound/black_keys.h"
#include "sound/midi_port.h"
#include "sound/note_frequency.h"
#include "window/fmus.h"
#include "window/toolkit/image.h"
#include "window/toolkit/shape.h"
#include "window/toolkit/up_down.h"
#include "window/toolkit/waits.h"

#include <QLabel>

namespace sonvirel {

void TFMus::NoteOn(NoteNumber note, std::uint8_t velocity) {
  Key(note)->setBrushColor(IsBlackKey(note) ? Qt::red : Qt::blue);
  if (Idle)
    DrawStaffGlyph(note, *bnote2);
  const std::int64_t hz = NoteToHz(note);
  L89->setText(QString::number(hz) + " Hz");
  ProcessMessages();
  SendShortMessage(PackShortMessage(NoteOnStatus, note, velocity));
}

void TFMus::NoteOff(NoteNumber note, std::uint8_t velocity) {
  SendShortMessage(PackShortMessage(NoteOffStatus, note, velocity));
  Key(note)->setBrushColor(IsBlackKey(note) ? Qt::black : Qt::white);
  if (Idle)
    DrawStaffGlyph(note, *bnote);
  ProcessMessages();
}

void TFMus::PlayNote(NoteNumber note, int ms) {
  NoteOn(note, 127);
  Sleep(ms);
  NoteOff(note, 127);
}

void TFMus::PlayChord(std::span<const NoteNumber> notes, int ms) {
  for (NoteNumber n : notes)
    NoteOn(n, 127);
  Sleep(ms);
  // Off in the same order as on, not reversed.
  for (NoteNumber n : notes)
    NoteOff(n, 127);
}

void TFMus::PlayFrequency(int hz, int ms) { PlayNote(HzToNote(hz), ms); }

void TFMus::B3C() {
  ApplyInstrument();
  // The position, not the edit's text, which may carry a thousands separator.
  PlayFrequency(UpDown1->Position(), 1000);
}

} // namespace sonvirel
