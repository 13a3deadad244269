#include "sound/live_notes.h"

#include "notation/note_number.h"
#include "sound/midi_port.h"
#include "sound/note_display.h"
#include "sound/note_frequency.h"

namespace sonvirel {
LiveNotes::LiveNotes(MidiPort& port, std::function<void()> askToShow)
    : port_(port), askToShow_(std::move(askToShow)) {}

void LiveNotes::receive(ShortMessage message) {
  port_.send(message);
  const int kind = ShortMessage::kindOf(message.status);
  if (kind != ShortMessage::NoteOn && kind != ShortMessage::NoteOff)
    return;
  const bool on = kind == ShortMessage::NoteOn && message.data2 > 0;
  held_[message.data1 & 0x7F].store(on);
  // Off the keyboard a note sounds, but nothing shows it.
  if (!isKeyboardNote(message.data1))
    return;
  if (on) {
    lastStruck_.store(message.data1);
    strikes_.fetch_add(1);
  }
  if (!showPending_.exchange(true) && askToShow_)
    askToShow_();
}

void LiveNotes::showChanges(NoteDisplay& display, bool staff) {
  // Cleared first: a change that arrives while this runs asks again.
  showPending_.store(false);
  const std::uint32_t strikes = strikes_.load();
  const int struck = lastStruck_.load();
  for (int note = LowestNote; note <= HighestNote; ++note) {
    const bool held = held_[static_cast<std::size_t>(note)].load();
    if (held == shown_[static_cast<std::size_t>(note)])
      continue;
    shown_[static_cast<std::size_t>(note)] = held;
    display.showKey(static_cast<NoteNumber>(note), held);
    if (staff)
      display.showStaffHead(static_cast<NoteNumber>(note), held);
  }
  if (strikes != shownStrikes_) {
    shownStrikes_ = strikes;
    display.showFrequency(noteToHz(static_cast<NoteNumber>(struck)));
  }
}

void LiveNotes::silence() {
  for (std::size_t note = 0; note < held_.size(); ++note) {
    if (held_[note].exchange(false))
      port_.send({ShortMessage::NoteOff, static_cast<std::uint8_t>(note), 0});
  }
  port_.send({ShortMessage::ControlChange, ShortMessage::SustainPedal, 0});
}

} // namespace sonvirel
