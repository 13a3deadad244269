#pragma once

#include "notation/tune.h"
#include "player/in_time_play.h"
#include "player/opened_melody.h"
#include "player/play_along.h"
#include "player/practice_choice.h"
#include "script/script_line.h"

#include <QString>
#include <memory>
#include <string>
#include <vector>

namespace sonvirel {

class MidiPort;
class NoteSounder;
class PlaybackState;
class PlayerDisplay;
class SoundSettings;
class Waits;

// Plays a built-in melody script, or the digits tune, inside the click that starts it.
// Each note lets pending input run, so a second click arrives nested and asks the
// playback to stop; it stops after the line it is in, with every key switched off. In
// play-along the same melody, as notes in time, waits for the pupil (PlayAlong), and a
// stop ends it at once.
class MelodyPlayer final {
public:
  struct Parts {
    NoteSounder& sounder;
    MidiPort& port; // the pedals and the clicks
    SoundSettings& settings;
    PlayerDisplay& display;
    Waits& waits;
    PlaybackState& playback; // the player keeps it
  };
  // The scripts are looked up in melodyFolder; empty: the built-in ones.
  MelodyPlayer(Parts parts, QString melodyFolder);

  // Puts an opened melody in the list after the built-in ones, in place of one opened
  // from the same path before; returns its entry.
  int addOpened(std::shared_ptr<const OpenedMelody> melody);

  // Stops the active playback; otherwise plays the entry of the melody list (see
  // Melodies, then the opened ones) with the given base tone length: a MIDI file plays
  // at its own tempo at the first tone length, and faster or slower in proportion to it.
  // An entry below 0 plays nothing.
  // A failure ends the playback like a stop and is then thrown on.
  void playOrStop(int entry, int toneLengthMs);
  // Asks an active playback to stop after its line; otherwise nothing.
  void stop();

  bool playbackActive() const;

  // Whether the next start plays along with the pupil.
  void setPractice(bool on) { practice_ = on; }
  bool practice() const { return practice_; }
  // Hands a key the pupil struck to a running play-along (see PlayAlong::pupilPlayed).
  bool pupilPlayed(NoteNumber note, int soundMs) {
    return inTime_.pupilPlayed(note, soundMs) || playAlong_.pupilPlayed(note, soundMs);
  }
  // Whether a play-along takes the pupil's keys: waiting for them, or in time.
  bool waitingForPupil() const { return playAlong_.running() || inTime_.running(); }
  // The entry of the melody list as notes in time at that base tone length, with its
  // bars, pedals and voice names. Leaves a running playback alone.
  Tune tuneOf(int entry, int toneLengthMs);

  // How the next start practises; checked by the caller (practiceRefusal).
  void choosePractice(const PracticeChoice& choice) { choice_ = choice; }
  const PracticeChoice& practiceChoice() const { return choice_; }

private:
  std::optional<PracticeResult> play(int entry);
  // The opened melody at that entry of the list; null for a built-in one.
  std::shared_ptr<const OpenedMelody> openedAt(int entry) const;
  void loadMelody(std::string_view name);
  std::vector<std::string> scriptLines(std::string_view name) const;
  void playScript();
  void playPiDigits();
  void playOpened(const OpenedMelody& melody);
  // With a practice choice: the tune at the practice tempo, its passage over and over
  // where a loop is chosen, with the count-in and the metronome chosen.
  void playPractised(int entry);
  // Play-along, with the practice choice where one is made: a loop's passes one after
  // the other until "Stop", each with its own result.
  std::optional<PracticeResult> playAlong(int entry);
  // One pass in time: the program's part with a count-in, the pupil's keys judged.
  std::optional<PracticeResult> playInTime(const Tune& tune, const PracticeChoice& choice,
                                           const std::vector<bool>& pupil);
  PracticeChoice fittedChoice(const Tune& tune) const;
  void silenceEveryKey();
  void endPlayback();

  Parts parts_;
  const QString melodyFolder_;
  ScriptTempo tempo_;
  std::vector<std::string> lines_; // of the script loaded last
  std::vector<std::shared_ptr<const OpenedMelody>> opened_;
  bool practice_ = false;
  PracticeChoice choice_;
  PlayAlong playAlong_;
  InTimePlay inTime_;
};

} // namespace sonvirel
