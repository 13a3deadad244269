#pragma once

#include "script/script_line.h"

#include <QString>
#include <string>
#include <vector>

namespace sonvirel {

class NoteSounder;
class PlaybackState;
class PlayerDisplay;
class SoundSettings;
class Waits;

// Plays a built-in melody script, or the digits tune, inside the click that starts it.
// Each note lets pending input run, so a second click arrives nested and asks the
// playback to stop; it stops after the line it is in, with every key switched off.
class MelodyPlayer final {
public:
  struct Parts {
    NoteSounder& sounder;
    SoundSettings& settings;
    PlayerDisplay& display;
    Waits& waits;
    PlaybackState& playback; // the player keeps it
  };
  // The scripts are looked up in melodyFolder; empty: the built-in ones.
  MelodyPlayer(Parts parts, QString melodyFolder);

  // Stops the active playback; otherwise plays the entry of the melody list (see
  // Melodies) with the given base tone length. An entry below 0 plays nothing.
  // A failure ends the playback like a stop and is then thrown on.
  void playOrStop(int entry, int toneLengthMs);
  // Asks an active playback to stop after its line; otherwise nothing.
  void stop();

  bool playbackActive() const;

private:
  void play(int entry);
  void loadMelody(std::string_view name);
  void playScript();
  void playPiDigits();
  void silenceEveryKey();
  void endPlayback();

  Parts parts_;
  const QString melodyFolder_;
  ScriptTempo tempo_;
  std::vector<std::string> lines_; // of the script loaded last
};

} // namespace sonvirel
