#include "core/sound_core.h"

#include "midi/midi_input.h"

#include <algorithm>
#include <cstdio>

namespace sonvirel {

SoundCore::SoundCore(MidiOutput& output, Waits& waits, QString melodyFolder, MidiInput* input)
    : port_(output), settings_(port_, display_, playback_),
      sounder_(port_, display_, waits, playback_),
      player_({sounder_, settings_, display_, waits, playback_}, std::move(melodyFolder)),
      input_(input), live_(port_, [this] {
        QMetaObject::invokeMethod(
            &guiThread_, [this] { live_.showChanges(display_, !playback_.active()); },
            Qt::QueuedConnection);
      }) {
  inputWatch_.setInterval(InputWatchMs);
  QObject::connect(&inputWatch_, &QTimer::timeout, [this] { watchInput(); });
}

SoundCore::~SoundCore() { disconnectInput(); }

void SoundCore::end() {
  inputWatch_.stop();
  disconnectInput();
  port_.close();
}

std::vector<std::string> SoundCore::inputNames() {
  return input_ ? input_->portNames() : std::vector<std::string>{};
}

bool SoundCore::chooseInput(const std::string& name) {
  disconnectInput();
  inputWatch_.stop();
  inputName_.clear();
  if (name.empty() || !input_)
    return name.empty();
  inputName_ = name;
  if (!connectInput()) {
    inputName_.clear();
    return false;
  }
  inputWatch_.start();
  return true;
}

bool SoundCore::connectInput() {
  filter_ = MidiInputFilter();
  inputConnected_ = input_->open(inputName_, [this](std::span<const std::uint8_t> bytes) {
    if (const std::optional<ShortMessage> message = filter_.take(bytes))
      live_.receive(*message);
  });
  // What the keyboard plays sounds with the chosen instrument.
  if (inputConnected_)
    settings_.applyInstrument();
  return inputConnected_;
}

void SoundCore::disconnectInput() {
  if (!inputConnected_)
    return;
  input_->close();
  inputConnected_ = false;
  live_.silence();
  live_.showChanges(display_, !playback_.active());
}

void SoundCore::watchInput() {
  const std::vector<std::string> names = input_->portNames();
  const bool there = std::find(names.begin(), names.end(), inputName_) != names.end();
  if (inputConnected_ && !there) {
    disconnectInput();
    std::fprintf(stderr,
                 "Sonvirel: the MIDI input \"%s\" has gone; it is played again when it returns.\n",
                 inputName_.c_str());
  } else if (!inputConnected_ && there && connectInput()) {
    std::fprintf(stderr, "Sonvirel: the MIDI input \"%s\" is back.\n", inputName_.c_str());
  }
}

void SoundCore::chooseInstrument(int index) {
  settings_.chooseInstrument(index);
  // A MIDI keyboard plays the new instrument at once.
  if (inputConnected_ && !playback_.active())
    settings_.applyInstrument();
}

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
