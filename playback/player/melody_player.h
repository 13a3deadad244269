#pragma once

#include "sound/playback_activity.h"

#include <string>
#include <vector>

namespace sonvirel {

class NoteSounder;
class PlayerDisplay;
class SoundSettings;

// Plays a built-in melody script, or the digits tune, inside the click that starts it.
// Each note lets pending input run, so a second click arrives nested and asks the
// playback to stop; it stops after the line it is in, with every key switched off.
class MelodyPlayer final : public PlaybackActivity {
public:
  // The last entry of the melody list: the digits of pi, played as tones.
  static constexpr int PiDigitsEntry = 5;

  MelodyPlayer(NoteSounder& sounder, SoundSettings& settings, PlayerDisplay& display);

  // Stops the active playback; otherwise plays entry 0..4 (melo1 .. melo5) or the
  // digits tune with the given base tone length. An entry below 0 plays nothing.
  // A failure ends the playback like a stop and is then thrown on.
  void playOrStop(int entry, int toneLengthMs);
  // Asks an active playback to stop after its line; otherwise nothing.
  void stop();

  bool playbackActive() const override { return running_ && !stopRequested_; }
  // The lines of the script loaded last.
  const std::vector<std::string>& lines() const { return lines_; }

private:
  void play(int entry);
  void loadMelody(const std::string& name);
  void playScript();
  void playPiDigits();
  void silenceEveryKey();
  void endPlayback();

  NoteSounder& sounder_;
  SoundSettings& settings_;
  PlayerDisplay& display_;
  bool running_ = false;
  bool stopRequested_ = false;
  std::vector<std::string> lines_;
};

} // namespace sonvirel
