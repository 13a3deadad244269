#include "core/sound_core.h"

#include "platform/waits.h"

#include <algorithm>
#include <cstdio>

namespace sonvirel {

SoundCore::SoundCore(MidiOutput& output, Waits& waits, QString melodyFolder, MidiInput* input)
    : waits_(waits), port_(output), settings_(port_, display_, playback_),
      sounder_(port_, display_, waits, playback_),
      player_({sounder_, settings_, display_, waits, playback_}, std::move(melodyFolder)),
      // What a keyboard plays sounds with the chosen instrument.
      keyboard_(
          input, port_, display_, playback_, [this] { settings_.applyInstrument(); },
          // A play-along waits for what the MIDI keyboard plays too.
          [this](NoteNumber note) { player_.pupilPlayed(note, 0); }) {}

void SoundCore::end() {
  keyboard_.end();
  port_.close();
}

void SoundCore::chooseInstrument(int index) {
  settings_.chooseInstrument(index);
  // A MIDI keyboard plays the new instrument at once.
  if (keyboard_.connected() && !playback_.active())
    settings_.applyInstrument();
}

void SoundCore::start() {
  started_ = true;
  openChosenOutput();
  keyboard_.start();
}

void SoundCore::openChosenOutput() {
  if (chosenDevice_ == 0) {
    port_.open();
    return;
  }
  const std::vector<std::string> names = port_.deviceNames();
  if (chosenDevice_ >= names.size()) {
    port_.open();
    tellFallBack("MIDI output " + std::to_string(chosenDevice_) + " is not there");
    return;
  }
  outputName_ = names[chosenDevice_];
  if (!port_.open(chosenDevice_))
    fallBack("the MIDI output '" + outputName_ + "' will not open");
}

bool SoundCore::chooseOutput(unsigned device) {
  if (!started_) {
    chosenDevice_ = device;
    return true;
  }
  // The one in use again: closing the built-in synthesizer would unload its soundfont.
  if (device == 0 && port_.device() == 0 && outputName_.empty())
    return true;
  if (device == 0) {
    outputName_.clear();
    port_.switchTo(0);
    settings_.applyInstrument();
    return true;
  }
  const std::vector<std::string> names = port_.deviceNames();
  if (device >= names.size()) {
    fallBack("MIDI output " + std::to_string(device) + " is not there any more");
    return false;
  }
  if (device == port_.device() && names[device] == outputName_)
    return true;
  outputName_ = names[device];
  if (!port_.switchTo(device)) {
    fallBack("the MIDI output '" + outputName_ + "' will not open");
    return false;
  }
  settings_.applyInstrument();
  return true;
}

void SoundCore::tellFallBack(const std::string& why) {
  std::fprintf(stderr, "Sonvirel: %s; playing through the built-in synthesizer.\n", why.c_str());
}

void SoundCore::fallBack(const std::string& why) {
  tellFallBack(why);
  outputName_.clear();
  port_.switchTo(0);
  settings_.applyInstrument();
}

SoundCore::Outputs SoundCore::outputs() {
  Outputs outputs{port_.deviceNames(), 0};
  keepOutput(outputs.names);
  outputs.current = port_.device();
  return outputs;
}

void SoundCore::keepOutput() {
  // Device 0 is always there: the usual case asks nothing of the system.
  if (!outputName_.empty())
    keepOutput(port_.deviceNames());
}

void SoundCore::keepOutput(const std::vector<std::string>& names) {
  if (outputName_.empty())
    return;
  const unsigned device = port_.device();
  if (device < names.size() && names[device] == outputName_)
    return;
  const auto moved = std::find(names.begin(), names.end(), outputName_);
  if (moved == names.end()) {
    fallBack("the MIDI output '" + outputName_ + "' has gone");
    return;
  }
  // Another port went: the same one, under its new number.
  chooseOutput(static_cast<unsigned>(moved - names.begin()));
}

void SoundCore::playKey(NoteNumber note) {
  keepOutput();
  settings_.applyInstrument();
  if (player_.waitingForPupil()) {
    // A play-along must keep its time while the key sounds: it ends the note itself.
    sounder_.noteOn(note, NoteSounder::Velocity);
    if (player_.pupilPlayed(note, KeyNoteMs))
      return;
    // It ended while the note-on let input run.
    waits_.wait(KeyNoteMs);
    sounder_.noteOff(note, NoteSounder::Velocity);
    return;
  }
  sounder_.playNote(note, KeyNoteMs);
}

void SoundCore::pressNote(NoteNumber note, std::uint8_t velocity) {
  const std::size_t n = note & 0x7F;
  if (pressing_.test(n)) {
    // Released and pressed again before its note-on went out: it stays held.
    releasedWhilePressing_.reset(n);
    return;
  }
  keepOutput();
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
  player_.pupilPlayed(note, 0);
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

void SoundCore::playStaffNote(NoteNumber note) {
  keepOutput();
  sounder_.playNote(note, KeyNoteMs);
}

void SoundCore::playTone(int hz) {
  keepOutput();
  settings_.applyInstrument();
  sounder_.playFrequency(hz, ToneMs);
}

void SoundCore::playOrStopMelody() {
  if (playback_.active()) {
    player_.playOrStop(melody_, toneLength_);
    return;
  }
  keepOutput();
  // What a MIDI keyboard plays reaches a play-along, and only a play-along.
  const bool practice = player_.practice();
  keyboard_.passStrikes(practice);
  try {
    player_.playOrStop(melody_, toneLength_);
  } catch (...) {
    if (practice)
      keyboard_.passStrikes(false);
    throw;
  }
  if (practice)
    keyboard_.passStrikes(false);
}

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
void SoundCore::RelayDisplay::showNextKey(NoteNumber note, bool next) {
  if (target)
    target->showNextKey(note, next);
}
void SoundCore::RelayDisplay::showPracticeResult(const PracticeResult& result) {
  if (target)
    target->showPracticeResult(result);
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
