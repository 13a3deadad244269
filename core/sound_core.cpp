#include "core/sound_core.h"

#include <algorithm>

namespace sonvirel {

SoundCore::SoundCore(MidiOutput& output, Waits& waits, QString melodyFolder)
    : port_(output), settings_(port_, display_, playback_),
      sounder_(port_, display_, waits, playback_),
      player_({sounder_, settings_, display_, waits, playback_}, std::move(melodyFolder)) {}

void SoundCore::playKey(NoteNumber note) {
  settings_.applyInstrument();
  sounder_.playNote(note, KeyNoteMs);
}

void SoundCore::pressNote(NoteNumber note, std::uint8_t velocity) {
  const std::size_t n = note & 0x7F;
  if (pressing_.test(n)) {
    // Released and pressed again before its note-on went out: it stays held.
    releasedWhilePressing_.reset(n);
    return;
  }
  settings_.applyInstrument();
  pressing_.set(n);
  releasedWhilePressing_.reset(n);
  try {
    sounder_.noteOn(note, velocity);
  } catch (...) {
    pressing_.reset(n);
    throw;
  }
  pressing_.reset(n);
  if (releasedWhilePressing_.test(n)) {
    releasedWhilePressing_.reset(n);
    sounder_.noteOff(note, NoteSounder::Velocity);
  }
}

void SoundCore::releaseNote(NoteNumber note) {
  const std::size_t n = note & 0x7F;
  if (pressing_.test(n)) {
    releasedWhilePressing_.set(n);
    return;
  }
  sounder_.noteOff(note, NoteSounder::Velocity);
}

void SoundCore::playStaffNote(NoteNumber note) { sounder_.playNote(note, KeyNoteMs); }

void SoundCore::playTone(int hz) {
  settings_.applyInstrument();
  sounder_.playFrequency(hz, ToneMs);
}

void SoundCore::playOrStopMelody() { player_.playOrStop(melody_, toneLength_); }

void SoundCore::chooseToneLength(int ms) {
  toneLength_ = std::clamp(ms, ToneLengths::Min, ToneLengths::Max);
}

void SoundCore::RelayDisplay::showKey(NoteNumber note, bool sounding) {
  if (target)
    target->showKey(note, sounding);
}
void SoundCore::RelayDisplay::showStaffHead(NoteNumber note, bool sounding) {
  if (target)
    target->showStaffHead(note, sounding);
}
void SoundCore::RelayDisplay::showFrequency(std::int64_t hz) {
  if (target)
    target->showFrequency(hz);
}
void SoundCore::RelayDisplay::showPlaying(bool playing) {
  if (target)
    target->showPlaying(playing);
}
void SoundCore::RelayDisplay::showVolume(int volume) {
  if (target)
    target->showVolume(volume);
}
void SoundCore::RelayDisplay::showBalance(int balance) {
  if (target)
    target->showBalance(balance);
}

} // namespace sonvirel
