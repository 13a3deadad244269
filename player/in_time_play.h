#pragma once

#include "notation/note_number.h"
#include "player/in_time_judge.h"
#include "player/practice_result.h"
#include "player/timed_events.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace sonvirel {

class MidiPort;
class NoteSounder;
class PlaybackState;
class PlayerDisplay;
class Waits;

// Play-along in time ("Im Takt"): the program plays its part, the count-in and the
// metronome at their moments and does not wait; the pupil's keys are taken as they
// come, each with its moment, and judged at the pass's end (judgeInTime). It sleeps
// until input or the next moment, so a key is timed when it arrives; a stop request
// ends it at once.
class InTimePlay final {
public:
  struct Parts {
    NoteSounder& sounder;
    MidiPort& port;
    Waits& waits;
    const PlaybackState& playback;
    PlayerDisplay& display;
  };
  explicit InTimePlay(Parts parts) : parts_(parts) {}

  // One pass: the events from now, the pupil's steps counted from leadMs into them.
  // Nothing at a stop; the notes still sounding then are left to the caller.
  std::optional<PracticeResult> run(const std::vector<TimedEvent>& events, std::int64_t leadMs,
                                    const std::vector<InTimeStep>& steps, InTimeWindows windows);
  // A key the pupil struck, already sounding; with soundMs above 0 it is ended then.
  // False when no pass runs.
  bool pupilPlayed(NoteNumber note, int soundMs);
  bool running() const { return running_; }

private:
  struct PupilOff {
    std::int64_t dueMs;
    NoteNumber note;
  };
  bool stopped() const;
  // Waits until the moment, ending the pupil's notes that fall due; false at a stop.
  bool waitUntil(std::int64_t dueMs);
  void showNext(const std::vector<InTimeStep>& steps, double tuneMs);

  Parts parts_;
  bool running_ = false;
  std::int64_t zeroMs_ = 0; // where the pupil's steps count from
  std::vector<Strike> strikes_;
  std::vector<PupilOff> pupilOffs_;
  std::optional<std::size_t> shown_;
};

} // namespace sonvirel
