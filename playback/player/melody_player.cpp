#include "playback/player/melody_player.h"

#include "platform/waits.h"
#include "playback/player/melody_resource.h"
#include "playback/player/pi_digits.h"
#include "playback/player/player_display.h"
#include "playback/script_actions.h"
#include "playback/script_line.h"
#include "playback/script_text.h"
#include "sound/note_sounder.h"
#include "sound/sound_settings.h"

#include <stdexcept>

namespace sonvirel {
namespace {

class SoundingScriptActions final : public ScriptActions {
public:
  explicit SoundingScriptActions(NoteSounder& sounder) : sounder_(sounder) {}
  void playNote(NoteNumber note, int ms) override { sounder_.playNote(note, ms); }
  void playChord(std::span<const NoteNumber> notes, int ms) override {
    sounder_.playChord(notes, ms);
  }
  void noteOn(NoteNumber note, std::uint8_t velocity) override { sounder_.noteOn(note, velocity); }
  void noteOff(NoteNumber note, std::uint8_t velocity) override {
    sounder_.noteOff(note, velocity);
  }
  void sleep(int ms) override { waitMs(ms); }

private:
  NoteSounder& sounder_;
};

} // namespace

MelodyPlayer::MelodyPlayer(NoteSounder& sounder, SoundSettings& settings, PlayerDisplay& display)
    : sounder_(sounder), settings_(settings), display_(display) {}

void MelodyPlayer::stop() {
  if (playbackActive())
    stopRequested_ = true; // the running playback finds it after its line
}

void MelodyPlayer::playOrStop(int entry, int toneLengthMs) {
  if (playbackActive()) {
    stop();
    return;
  }
  if (entry < 0)
    return;
  baseDuration = toneLengthMs;
  running_ = true;
  stopRequested_ = false;
  display_.showPlaying(true);
  try {
    pumpMessages();
    play(entry);
  } catch (...) {
    // A failed playback ends as a stopped one: nothing left sounding, the window idle
    // again. Then the failure is reported.
    stopRequested_ = true;
    silenceEveryKey();
    endPlayback();
    throw;
  }
  endPlayback();
}

void MelodyPlayer::play(int entry) {
  if (entry >= PiDigitsEntry) {
    playPiDigits();
    return;
  }
  loadMelody("melo" + std::to_string(entry + 1));
  settings_.applyInstrument();
  playScript();
}

void MelodyPlayer::endPlayback() {
  running_ = false;
  stopRequested_ = false;
  display_.showPlaying(false);
}

void MelodyPlayer::loadMelody(const std::string& name) {
  const QByteArray script = melodyResource(QString::fromStdString(name));
  lines_ = splitScriptLines(std::string_view(script.constData(), script.size()));
}

void MelodyPlayer::playScript() {
  SoundingScriptActions actions(sounder_);
  for (long i = 0;; ++i) {
    if (i >= static_cast<long>(lines_.size()))
      throw std::out_of_range("List index out of bounds (" + std::to_string(i) + ")");
    // A copy: a playback started inside this line replaces the lines.
    const std::string line = lines_[static_cast<std::size_t>(i)];
    runScriptLine(line, actions);
    if (i + 1 > static_cast<long>(lines_.size()) - 1 || !playbackActive())
      break;
  }
  if (!playbackActive())
    silenceEveryKey();
}

void MelodyPlayer::playPiDigits() {
  settings_.applyInstrument();
  for (std::size_t i = 1;; ++i) {
    sounder_.playFrequency(PiDigitHz.at(static_cast<std::size_t>(PiDigits[i - 1] - '0')), 200);
    if (i % 10 == 0)
      pumpMessages();
    if (i + 1 > PiDigits.size() || !playbackActive())
      return;
  }
}

void MelodyPlayer::silenceEveryKey() {
  for (int note = LowestNote; note <= HighestNote; ++note)
    sounder_.noteOff(static_cast<NoteNumber>(note), NoteSounder::Velocity);
}

} // namespace sonvirel
