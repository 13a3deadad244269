/*
 * Drives playing from a key press, a staff click or a melody start down to the MIDI port, and
 * relays what happens to the current display. Before a note goes out, keepOutput checks that the
 * chosen port still exists, and in most paths the instrument is sent too. Sounding lets pending
 * input run nested, so a method here can be re-entered before its first call returns; pressing_,
 * releasedWhilePressing_ and the playback state keep such calls apart. Play-along results come
 * back through the relay and end in the lesson record.
 */
#include "core/sound_core.h"

#include "lesson/lesson_record.h"
#include "lesson/piece_hash.h"
#include "platform/waits.h"
#include "player/melodies.h"

#include <algorithm>
#include <cstdio>
#include <utility>

namespace sonvirel {

namespace {

bool listed(const std::vector<std::string>& names, const std::string& name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

} // namespace

// Members are built in the order the class declares them, not the order written here: output_
// copies builtin_, so builtin_ must stay declared first. keyboard_ is declared last and so
// destroyed first, while the settings_ and player_ its callbacks use still exist.
SoundCore::SoundCore(MidiOutputs& outputs, Waits& waits, QString melodyFolder, MidiInputs* inputs,
                     const LessonRecord* record)
    : display_(*this), waits_(waits), port_(outputs), settings_(port_, display_, playback_),
      sounder_(port_, display_, waits, playback_),
      player_({sounder_, port_, settings_, display_, waits, playback_}, std::move(melodyFolder)),
      builtin_(port_.defaultName()), output_(builtin_), record_(record),
      // What a keyboard plays sounds with the chosen instrument.
      keyboard_(
          inputs, port_, display_, playback_, [this] { settings_.applyInstrument(); },
          // A play-along waits for what the MIDI keyboard plays too.
          [this](NoteNumber note) { player_.pupilPlayed(note, 0); }) {}

void SoundCore::end() {
  // The keyboard goes first because ending it sends note-offs for held keys, which need the port
  // still open.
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
  if (output_ == builtin_) {
    port_.open(builtin_);
    return;
  }
  if (!listed(port_.names(), output_)) {
    // output_ changes before the message is built, so the old name is kept in gone. Nothing is
    // open yet at this point, hence a plain open instead of fallBack's switchTo.
    const std::string gone = std::exchange(output_, builtin_);
    port_.open(builtin_);
    tellFallBack("the MIDI output '" + gone + "' is not there");
    return;
  }
  if (!port_.open(output_))
    fallBack("the MIDI output '" + output_ + "' will not open");
}

bool SoundCore::chooseOutput(const std::string& name) {
  // Only noted here, even if no such output exists; openChosenOutput checks the name when start()
  // runs.
  if (!started_) {
    output_ = name;
    return true;
  }
  // Comes before the test for the output in use, so choosing the current port again after it was
  // unplugged still falls back instead of reporting success.
  if (name != builtin_ && !listed(port_.names(), name)) {
    fallBack("the MIDI output '" + name + "' is not there any more");
    return false;
  }
  // The one in use again: closing the built-in synthesizer would unload its soundfont.
  if (name == output_)
    return true;
  output_ = name;
  if (!port_.switchTo(name) && name != builtin_) {
    fallBack("the MIDI output '" + name + "' will not open");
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
  output_ = builtin_;
  port_.switchTo(builtin_);
  settings_.applyInstrument();
}

SoundCore::Outputs SoundCore::outputs() {
  Outputs outputs{port_.names(), {}};
  keepOutput(outputs.names);
  // Read after keepOutput, which may just have replaced output_ with the built-in synthesizer.
  outputs.current = output_;
  return outputs;
}

void SoundCore::keepOutput() {
  // The built-in synthesizer is always there: the usual case asks nothing of the system.
  if (output_ != builtin_)
    keepOutput(port_.names());
}

void SoundCore::keepOutput(const std::vector<std::string>& names) {
  if (output_ != builtin_ && !listed(names, output_))
    fallBack("the MIDI output '" + output_ + "' has gone");
}

void SoundCore::playKey(NoteNumber note) {
  keepOutput();
  settings_.applyInstrument();
  if (player_.waitingForPupil()) {
    // A play-along must keep its time while the key sounds: it ends the note itself.
    sounder_.noteOn(note, NoteSounder::Velocity);
    // True means the play-along has taken over ending the note; on false this call has to wait and
    // send the note-off itself.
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
  // Keeps the index within 0 to 127, since bitset's test, set and reset throw beyond its 128 bits.
  const std::size_t n = note & 0x7F;
  if (pressing_.test(n)) {
    // Released and pressed again before its note-on went out: it stays held.
    releasedWhilePressing_.reset(n);
    return;
  }
  keepOutput();
  settings_.applyInstrument();
  // Marked before noteOn, which can run a nested releaseNote. That release then only sets its bit:
  // press 60, release 60 nested, noteOn returns, and the note-off for 60 goes out at the end of
  // this method.
  pressing_.set(n);
  releasedWhilePressing_.reset(n);
  try {
    sounder_.noteOn(note, velocity);
  } catch (...) {
    // A bit left set would make each later press of this note return early and each release be
    // merely noted.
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
  // The call that started the melody is still running further up the stack, so this one must leave
  // playedMelody_ and passStrikes alone.
  if (playback_.active()) {
    player_.playOrStop(melody_, toneLength_);
    return;
  }
  keepOutput();
  // Another melody may be chosen while this one plays; keepPass needs the one that was started.
  playedMelody_ = melody_;
  // What a MIDI keyboard plays reaches a play-along, and only a play-along.
  const bool practice = player_.practice();
  keyboard_.passStrikes(practice);
  try {
    player_.playOrStop(melody_, toneLength_);
  } catch (...) {
    // Uses the value read at the start, so switching practice off during the melody still turns
    // the strikes off.
    if (practice)
      keyboard_.passStrikes(false);
    throw;
  }
  if (practice)
    keyboard_.passStrikes(false);
}

void SoundCore::chooseToneLength(int ms) {
  // Out-of-range values are pulled to the nearest limit: 300 becomes 400, 1500 becomes 1200.
  toneLength_ = std::clamp(ms, ToneLengths::Min, ToneLengths::Max);
}

Tune SoundCore::chosenTuneAtOwnTempo() {
  try {
    // Read at the fixed First length, so bars and track names don't depend on the chosen
    // toneLength_.
    return player_.tuneOf(melody_, ToneLengths::First);
  } catch (const std::exception&) {
    // A script that does not read has no bars to offer; playing it says why.
    return {};
  }
}

std::optional<PracticeRefusal> SoundCore::choosePractice(const PracticeChoice& choice) {
  // Checked before anything is stored, which is how a refused choice leaves the previous one in
  // force.
  if (std::optional<PracticeRefusal> refusal = practiceRefusal(choice, chosenTuneAtOwnTempo()))
    return refusal;
  player_.choosePractice(choice);
  return std::nullopt;
}

PracticeSpeed SoundCore::melodySpeed() {
  return practiceSpeed(chosenTuneAtOwnTempo(), toneLength_, player_.practiceChoice().tempoPercent);
}

Bars SoundCore::melodyBars() { return chosenTuneAtOwnTempo().bars; }

std::vector<std::string> SoundCore::melodyTrackNames() { return chosenTuneAtOwnTempo().voiceNames; }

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
PieceIdentity SoundCore::pieceOf(int entry) {
  Tune tune;
  try {
    tune = player_.tuneOf(entry, ToneLengths::First);
  } catch (const std::exception&) {
    // A script that does not read (an opened one changed since) has no notes to know it by.
  }
  // Entries from Melodies.size() upward are opened melodies and go by their own title, as does -1,
  // when none is chosen. A tune that could not be read leaves that title empty.
  const bool builtin = entry >= 0 && entry < static_cast<int>(Melodies.size());
  return {builtin ? std::string(Melodies[entry].caption) : tune.title, pieceHash(tune)};
}

void SoundCore::keepPass(const PracticeResult& result) {
  if (!record_)
    return;
  const std::string problem = record_->append(
      lessonPass(localTimeNow(), pieceOf(playedMelody_), player_.practiceChoice(), result));
  if (!problem.empty())
    display_.showLessonProblem(problem);
}

void SoundCore::RelayDisplay::showPracticeResult(const PracticeResult& result) {
  if (target)
    target->showPracticeResult(result);
  // Calling an empty std::function would throw, so an unset listener is skipped.
  if (resultListener)
    resultListener(result);
  // Last, so that a problem with the record is shown after the result it concerns.
  core.keepPass(result);
}
void SoundCore::RelayDisplay::showLessonProblem(const std::string& problem) {
  if (target)
    target->showLessonProblem(problem);
}
void SoundCore::RelayDisplay::showTune(const Tune& tune,
                                       std::optional<PracticeChoice::BarRange> loop) {
  if (target)
    target->showTune(tune, loop);
}
void SoundCore::RelayDisplay::showTuneAt(double tuneMs) {
  if (target)
    target->showTuneAt(tuneMs);
}
void SoundCore::RelayDisplay::showWrongKey(NoteNumber note) {
  if (target)
    target->showWrongKey(note);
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
