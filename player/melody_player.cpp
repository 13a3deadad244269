#include "player/melody_player.h"

#include "notation/bar_grid.h"
#include "platform/pace.h"
#include "platform/waits.h"
#include "player/melodies.h"
#include "player/melody_bars.h"
#include "player/melody_resource.h"
#include "player/pi_digits.h"
#include "player/player_display.h"
#include "player/practice_check.h"
#include "player/practice_part.h"
#include "player/practice_passage.h"
#include "player/practice_speed.h"
#include "player/script_tune.h"
#include "player/tune_playback.h"
#include "script/first_tone_length.h"
#include "script/script_actions.h"
#include "script/script_line.h"
#include "script/script_text.h"
#include "sound/note_sounder.h"
#include "sound/playback_state.h"
#include "sound/sound_settings.h"

#include <algorithm>
#include <stdexcept>

namespace sonvirel {
namespace {

class SoundingScriptActions final : public ScriptActions {
public:
  SoundingScriptActions(NoteSounder& sounder, Waits& waits) : sounder_(sounder), pace_(waits) {}
  void playNote(NoteNumber note, int ms) override { sounder_.playNote(note, ms, pace_); }
  void playChord(std::span<const NoteNumber> notes, int ms) override {
    sounder_.playChord(notes, ms, pace_);
  }
  void noteOn(NoteNumber note, std::uint8_t velocity) override { sounder_.noteOn(note, velocity); }
  void noteOff(NoteNumber note, std::uint8_t velocity) override {
    sounder_.noteOff(note, velocity);
  }
  void sleep(int ms) override { pace_.waitFor(ms); }

private:
  NoteSounder& sounder_;
  Pace pace_; // every line of the script keeps time with the lines before
};

} // namespace

MelodyPlayer::MelodyPlayer(Parts parts, QString melodyFolder)
    : parts_(parts), melodyFolder_(std::move(melodyFolder)),
      playAlong_({parts.sounder, parts.port, parts.waits, parts.playback, parts.display}),
      inTime_({parts.sounder, parts.port, parts.waits, parts.playback, parts.display}) {}

bool MelodyPlayer::playbackActive() const { return parts_.playback.active(); }

void MelodyPlayer::stop() {
  if (playbackActive())
    parts_.playback.requestStop();
}

void MelodyPlayer::playOrStop(int entry, int toneLengthMs) {
  if (playbackActive()) {
    stop();
    return;
  }
  if (entry < 0)
    return;
  tempo_.baseDuration = toneLengthMs;
  parts_.playback.begin();
  parts_.display.showPlaying(true);
  std::optional<PracticeResult> result;
  try {
    parts_.waits.pumpMessages();
    result = play(entry);
  } catch (...) {
    // A failed playback ends as a stopped one: nothing left sounding, the window idle
    // again. Then the failure is reported.
    parts_.playback.requestStop();
    silenceEveryKey();
    endPlayback();
    throw;
  }
  endPlayback();
  if (result)
    parts_.display.showPracticeResult(*result);
}

int MelodyPlayer::addOpened(std::shared_ptr<const OpenedMelody> melody) {
  const auto same = std::find_if(opened_.begin(), opened_.end(),
                                 [&](const auto& m) { return m->path == melody->path; });
  const auto index = static_cast<int>(same - opened_.begin());
  if (same == opened_.end())
    opened_.push_back(std::move(melody));
  else
    *same = std::move(melody);
  return static_cast<int>(Melodies.size()) + index;
}

std::shared_ptr<const OpenedMelody> MelodyPlayer::openedAt(int entry) const {
  const auto openedIndex = static_cast<std::size_t>(entry) - Melodies.size();
  if (entry < static_cast<int>(Melodies.size()) || openedIndex >= opened_.size())
    return nullptr;
  return opened_[openedIndex];
}

std::optional<PracticeResult> MelodyPlayer::play(int entry) {
  if (practice_)
    return playAlong(entry);
  if (practisesAnything(choice_)) {
    playPractised(entry);
    return std::nullopt;
  }
  // Its own reference: a melody opened meanwhile may take its place in the list.
  if (const std::shared_ptr<const OpenedMelody> melody = openedAt(entry)) {
    playOpened(*melody);
    return std::nullopt;
  }
  const std::string_view script =
      entry < static_cast<int>(Melodies.size()) ? Melodies[entry].script : std::string_view{};
  if (script.empty()) {
    playPiDigits();
    return std::nullopt;
  }
  loadMelody(script);
  parts_.settings.applyInstrument();
  playScript();
  return std::nullopt;
}

Tune MelodyPlayer::tuneOf(int entry, int toneLengthMs) {
  if (entry < 0)
    return {};
  if (const std::shared_ptr<const OpenedMelody> melody = openedAt(entry)) {
    if (melody->isScript()) {
      Tune tune = scriptTune(melody->scriptLines, toneLengthMs);
      tune.title = melody->title;
      return tune;
    }
    // As it plays: the first tone length is the file's own tempo.
    Tune tune = melody->tune;
    const double timeScale = toneLengthMs / static_cast<double>(FirstToneLengthMs);
    for (TuneNote& note : tune.notes) {
      note.startMs *= timeScale;
      note.lengthMs *= timeScale;
    }
    for (TuneControl& control : tune.controls)
      control.atMs *= timeScale;
    for (Bar& bar : tune.bars) {
      bar.startMs *= timeScale;
      bar.endMs *= timeScale;
      for (double& unit : bar.unitStartsMs)
        unit *= timeScale;
    }
    return tune;
  }
  const std::string_view script =
      entry < static_cast<int>(Melodies.size()) ? Melodies[entry].script : std::string_view{};
  if (script.empty())
    return piDigitsTune();
  // Not into lines_: a playing script reads them while the panel asks for bars.
  Tune tune = builtinMelodyTune(script, scriptLines(script), toneLengthMs);
  tune.title = Melodies[static_cast<std::size_t>(entry)].caption;
  return tune;
}

void MelodyPlayer::endPlayback() {
  parts_.playback.end();
  parts_.display.showPlaying(false);
}

void MelodyPlayer::loadMelody(std::string_view name) { lines_ = scriptLines(name); }

std::vector<std::string> MelodyPlayer::scriptLines(std::string_view name) const {
  const QByteArray script = melodyResource(
      melodyFolder_, QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())));
  return splitScriptLines(std::string_view(script.constData(), script.size()));
}

void MelodyPlayer::playScript() {
  SoundingScriptActions actions(parts_.sounder, parts_.waits);
  for (long i = 0;; ++i) {
    if (i >= static_cast<long>(lines_.size()))
      throw std::out_of_range("List index out of bounds (" + std::to_string(i) + ")");
    // A copy: a playback started inside this line replaces the lines.
    const std::string line = lines_[static_cast<std::size_t>(i)];
    runScriptLine(line, actions, tempo_);
    if (i + 1 > static_cast<long>(lines_.size()) - 1 || !playbackActive())
      break;
  }
  if (!playbackActive())
    silenceEveryKey();
}

void MelodyPlayer::playOpened(const OpenedMelody& melody) {
  parts_.settings.applyInstrument();
  if (melody.isScript()) {
    lines_ = melody.scriptLines;
    playScript();
    return;
  }
  // The first tone length is the file's own tempo.
  const double timeScale = tempo_.baseDuration / static_cast<double>(FirstToneLengthMs);
  parts_.display.showTune(melody.tune, std::nullopt);
  const bool ended =
      playTune(melody.tune, timeScale, {parts_.sounder, parts_.port, parts_.waits, parts_.playback},
               &parts_.display);
  if (!ended)
    silenceEveryKey();
  // A file that leaves a pedal down would hold every later key.
  if (!melody.tune.controls.empty())
    releasePedalsAndClicks(parts_.port);
}

std::optional<PracticeResult> MelodyPlayer::playAlong(int entry) {
  const Tune tune = tuneOf(entry, tempo_.baseDuration);
  parts_.settings.applyInstrument();
  playAlong_.keepBeat({});
  if (!practisesAnything(choice_)) {
    parts_.display.showTune(tune, std::nullopt);
    std::optional<PracticeResult> result = playAlong_.run(tune);
    if (!result)
      silenceEveryKey();
    if (!tune.controls.empty())
      releasePedalsAndClicks(parts_.port);
    return result;
  }
  const PracticeChoice choice = fittedChoice(tune);
  std::vector<bool> pupil = pupilNotesFor(tune, choice);
  const Tune passage = passageTune(tune, choice, pupil);
  parts_.display.showTune(passage, choice.loop);
  const std::vector<TimedEvent> countIn = countInClicks(tune, choice, tempo_.baseDuration);
  if (choice.metronome) {
    const Pulse pulse = pulseAt(passage, 0, tempo_.baseDuration * 100.0 / choice.tempoPercent);
    playAlong_.keepBeat({pulse.beatMs, pulse.beatsPerBar, pulse.barLines});
  }
  std::optional<PracticeResult> result;
  for (;;) {
    // A pass that takes no time (a passage without notes, nothing counted in) would
    // turn over and over without a pause: it is played once.
    const std::int64_t passStart = parts_.waits.nowMs();
    const bool once = !choice.loop || (passage.notes.empty() && !choice.countIn &&
                                       choice.way == PracticeChoice::Way::Waiting);
    if (choice.way == PracticeChoice::Way::InTime) {
      result = playInTime(tune, choice, pupilNotesFor(tune, choice));
      if (!result || once || parts_.waits.nowMs() == passStart)
        break;
      parts_.display.showPracticeResult(*result);
      result.reset();
      continue;
    }
    if (choice.countIn) {
      std::int64_t clock = parts_.waits.nowMs();
      playEvents(countIn, clock, {parts_.sounder, parts_.port, parts_.waits, parts_.playback});
      if (!playbackActive())
        break;
    }
    result = playAlong_.run(passage, pupil);
    if (!result || once)
      break;
    // Each pass says how it went; the next one starts at once.
    parts_.display.showPracticeResult(*result);
    result.reset();
  }
  if (!result)
    silenceEveryKey();
  releasePedalsAndClicks(parts_.port);
  return result;
}

std::optional<PracticeResult> MelodyPlayer::playInTime(const Tune& tune,
                                                       const PracticeChoice& choice,
                                                       const std::vector<bool>& pupil) {
  // In time the pupil needs the beat before the first note: a bar counted in, always.
  PracticeChoice counted = choice;
  counted.countIn = true;
  std::vector<bool> leftOut = pupil;
  if (choice.silentRest)
    leftOut.assign(tune.notes.size(), true);
  const std::vector<TimedEvent> events = practicePass(tune, counted, leftOut, tempo_.baseDuration);
  const std::int64_t leadMs = countInClicks(tune, counted, tempo_.baseDuration).back().ms;

  std::vector<bool> pupilInPassage = pupil;
  const Tune passage = passageTune(tune, choice, pupilInPassage);
  std::vector<InTimeStep> steps;
  for (std::size_t i = 0; i < passage.notes.size(); ++i) {
    const TuneNote& n = passage.notes[i];
    if (!pupilInPassage[i] || !isKeyboardNote(n.note))
      continue;
    if (steps.empty() || n.startMs - steps.back().onsetMs > PlayAlong::SameOnsetMs) {
      const Bar* bar = barAt(passage.bars, n.startMs);
      steps.push_back({n.startMs, {}, bar ? bar->number : 0});
    }
    std::vector<NoteNumber>& keys = steps.back().keys;
    if (std::find(keys.begin(), keys.end(), n.note) == keys.end())
      keys.push_back(n.note);
  }
  const double scale = 100.0 / choice.tempoPercent;
  const double beatMs =
      passage.bars.empty()
          ? tempo_.baseDuration * scale
          : 60000.0 / practiceSpeed(passage, FirstToneLengthMs, 100).beatsPerMinute;
  return inTime_.run(events, leadMs, steps, inTimeWindows(beatMs));
}

PracticeChoice MelodyPlayer::fittedChoice(const Tune& tune) const {
  // Chosen for another melody: a loop or a track this one has not is left out.
  PracticeChoice choice = choice_;
  PracticeChoice loopOnly;
  loopOnly.loop = choice.loop;
  if (choice.loop && practiceRefusal(loopOnly, tune))
    choice.loop.reset();
  PracticeChoice trackOnly;
  trackOnly.hand = choice.hand;
  trackOnly.track = choice.track;
  if (practiceRefusal(trackOnly, tune)) {
    choice.hand = PracticeChoice::Hand::Right;
    choice.track.clear();
  }
  return choice;
}

void MelodyPlayer::playPractised(int entry) {
  const Tune tune = tuneOf(entry, tempo_.baseDuration);
  const PracticeChoice choice = fittedChoice(tune);
  parts_.settings.applyInstrument();
  const std::vector<TimedEvent> pass = practicePass(tune, choice, {}, tempo_.baseDuration);
  std::int64_t clock = 0;
  bool ended = true;
  do
    ended = playEvents(pass, clock, {parts_.sounder, parts_.port, parts_.waits, parts_.playback});
  while (choice.loop && playbackActive());
  if (!ended || !playbackActive())
    silenceEveryKey();
  releasePedalsAndClicks(parts_.port);
}

void MelodyPlayer::playPiDigits() {
  parts_.settings.applyInstrument();
  Pace pace(parts_.waits);
  for (std::size_t i = 1;; ++i) {
    parts_.sounder.playFrequency(PiDigitHz.at(static_cast<std::size_t>(PiDigits[i - 1] - '0')), 200,
                                 pace);
    if (i % 10 == 0)
      parts_.waits.pumpMessages();
    if (i + 1 > PiDigits.size() || !playbackActive())
      return;
  }
}

void MelodyPlayer::silenceEveryKey() {
  for (int note = LowestNote; note <= HighestNote; ++note)
    parts_.sounder.noteOff(static_cast<NoteNumber>(note), NoteSounder::Velocity);
}

} // namespace sonvirel
