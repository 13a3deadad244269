#pragma once

#include "notation/note_number.h"
#include "notation/tune.h"
#include "player/practice_result.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace sonvirel {

class MidiPort;
class NoteSounder;
class PlaybackState;
class PlayerDisplay;
class Waits;

// Plays a tune along with the pupil: the program waits for each of the pupil's notes
// (see pupilNotes), showing its keys, until they are played, however they are played;
// the program's own notes at that onset then sound, and those up to the pupil's next
// note follow at their times from the pupil's note. So the accompaniment keeps the
// pupil's pace. A pupil ahead of time takes the tune along: what lay before the note
// sounds at once. A wrong key sounds (its way in sounds it) and is counted, but does
// not advance. The loop sleeps until input or the next note is due, never spins; a stop
// request or a quit ends it at once.
class PlayAlong final {
public:
  // The keys of a chord count together when struck within this time of each other.
  static constexpr int ChordWindowMs = 500;
  // The pupil's notes that start this close together form one chord: a file's chords
  // are seldom exact.
  static constexpr double SameOnsetMs = 30;

  struct Parts {
    NoteSounder& sounder;
    MidiPort& port; // the metronome's clicks
    Waits& waits;
    const PlaybackState& playback;
    PlayerDisplay& display;
  };
  explicit PlayAlong(Parts parts) : parts_(parts) {}

  // Plays the tune until its end (then how it went) or a stop (then nothing), the notes
  // flagged in pupil (one per note) the pupil's, the rest the program's. Notes of the
  // program's still sounding at a stop are left to the caller.
  std::optional<PracticeResult> run(const Tune& tune, const std::vector<bool>& pupil);
  // With play-along's own pupil's part (pupilNotes).
  std::optional<PracticeResult> run(const Tune& tune);
  // A metronome beside it, by the clock: the beat goes on while the tune waits for the
  // pupil, so that the pupil keeps time. Off: beatMs 0. For the next run.
  struct Metronome {
    double beatMs = 0;
    int beatsPerBar = 4;
    bool barLines = false;
  };
  void keepBeat(Metronome metronome) { metronome_ = metronome; }
  // A key the pupil struck, already sounding; with soundMs above 0 the play-along ends
  // it then (a click's note). False when no play-along runs: nothing taken.
  bool pupilPlayed(NoteNumber note, int soundMs);
  bool running() const { return running_; }

private:
  struct Sounding {
    double atMs;
    bool on;
    NoteNumber note;       // a pedal's controller, with pedal
    std::uint8_t velocity; // a pedal's value, with pedal
    bool pedal = false;
  };
  struct Step {
    double onsetMs;
    std::vector<NoteNumber> keys;
    int bar = 0;
  };
  struct PupilOff {
    std::int64_t dueMs;
    NoteNumber note;
  };

  void prepare(const Tune& tune, const std::vector<bool>& pupil);
  // Where the tune stands now: it runs with the clock from the pupil's last note, but
  // stands still at the next note the pupil has not played.
  double tuneMs(std::int64_t now) const;
  // Sounds everything due; false when a stop came meanwhile.
  bool soundDue();
  bool isDue(const Sounding& s, double tuneMs) const;
  int msToNext(std::int64_t now) const;
  bool finished() const;
  void showStep(bool shown);
  void completeStep(std::int64_t now);
  bool stopped() const;

  Parts parts_;
  bool running_ = false;
  std::vector<Sounding> soundings_;
  std::size_t nextSounding_ = 0;
  std::vector<Step> steps_;
  std::size_t step_ = 0;
  std::vector<PupilOff> pupilOffs_;
  std::array<std::optional<std::int64_t>, 128> struckAt_{};
  // The metronome's next click, and the end of the one sounding.
  bool clickDue(std::int64_t now);
  void endClick();
  Metronome metronome_;
  std::int64_t beatZeroMs_ = 0;
  long beatsClicked_ = 0;
  std::optional<std::int64_t> clickOffMs_;
  std::uint8_t clickKey_ = 0;
  int wrongInStep_ = 0;
  std::vector<PracticeResult::Judged> judged_;
  int rightFirstTry_ = 0;
  double anchorTuneMs_ = 0;
  std::int64_t anchorMs_ = 0;
  std::optional<std::int64_t> firstKeyMs_;
  std::int64_t lastStepMs_ = 0;
};

} // namespace sonvirel
