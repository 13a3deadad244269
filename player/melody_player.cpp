#include "player/melody_player.h"

#include "platform/waits.h"
#include "player/melodies.h"
#include "player/melody_resource.h"
#include "player/pi_digits.h"
#include "player/player_display.h"
#include "player/script_tune.h"
#include "player/tune_playback.h"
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
  SoundingScriptActions(NoteSounder& sounder, Waits& waits) : sounder_(sounder), waits_(waits) {}
  void playNote(NoteNumber note, int ms) override { sounder_.playNote(note, ms); }
  void playChord(std::span<const NoteNumber> notes, int ms) override {
    sounder_.playChord(notes, ms);
  }
  void noteOn(NoteNumber note, std::uint8_t velocity) override { sounder_.noteOn(note, velocity); }
  void noteOff(NoteNumber note, std::uint8_t velocity) override {
    sounder_.noteOff(note, velocity);
  }
  void sleep(int ms) override { waits_.wait(ms); }

private:
  NoteSounder& sounder_;
  Waits& waits_;
};

} // namespace

MelodyPlayer::MelodyPlayer(Parts parts, QString melodyFolder)
    : parts_(parts), melodyFolder_(std::move(melodyFolder)),
      playAlong_({parts.sounder, parts.waits, parts.playback, parts.display}) {}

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
  if (practice_) {
    const Tune tune = tuneOf(entry, tempo_.baseDuration);
    parts_.settings.applyInstrument();
    parts_.display.showTune(tune);
    std::optional<PracticeResult> result = playAlong_.run(tune);
    if (!result)
      silenceEveryKey();
    return result;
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
  if (const std::shared_ptr<const OpenedMelody> melody = openedAt(entry)) {
    if (melody->isScript()) {
      Tune tune = scriptTune(melody->scriptLines, toneLengthMs);
      tune.title = melody->title;
      return tune;
    }
    // As it plays: the first tone length is the file's own tempo.
    Tune tune = melody->tune;
    const double timeScale = toneLengthMs / static_cast<double>(ScriptTempo{}.baseDuration);
    for (TuneNote& note : tune.notes) {
      note.startMs *= timeScale;
      note.lengthMs *= timeScale;
    }
    return tune;
  }
  const std::string_view script =
      entry < static_cast<int>(Melodies.size()) ? Melodies[entry].script : std::string_view{};
  if (script.empty())
    return piDigitsTune();
  loadMelody(script);
  Tune tune = scriptTune(lines_, toneLengthMs);
  tune.title = Melodies[static_cast<std::size_t>(entry)].caption;
  return tune;
}

void MelodyPlayer::endPlayback() {
  parts_.playback.end();
  parts_.display.showPlaying(false);
}

void MelodyPlayer::loadMelody(std::string_view name) {
  const QByteArray script = melodyResource(
      melodyFolder_, QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())));
  lines_ = splitScriptLines(std::string_view(script.constData(), script.size()));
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
  const double timeScale = tempo_.baseDuration / static_cast<double>(ScriptTempo{}.baseDuration);
  parts_.display.showTune(melody.tune);
  if (!playTune(melody.tune, timeScale, parts_.sounder, parts_.waits, parts_.playback,
                parts_.display))
    silenceEveryKey();
}

void MelodyPlayer::playPiDigits() {
  parts_.settings.applyInstrument();
  for (std::size_t i = 1;; ++i) {
    parts_.sounder.playFrequency(PiDigitHz.at(static_cast<std::size_t>(PiDigits[i - 1] - '0')),
                                 200);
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
