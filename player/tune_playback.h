#pragma once

#include "player/timed_events.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace sonvirel {

class MidiPort;
class NoteSounder;
class PlaybackState;
class PlayerDisplay;
class Waits;
struct Tune;

// What a playback sends through: the notes through the sounder (keys lit), the pedals
// and the clicks straight to the port.
struct PlaybackParts {
  NoteSounder& sounder;
  MidiPort& port;
  Waits& waits;
  const PlaybackState& playback;
};

// Plays the events at their moments, from the clock's moment `clockMs` (the events'
// zero), and returns at their end or as soon as the playback is no longer active;
// clockMs is then where the clock stands. A pitch struck again while it sounds (in
// another voice, or moved onto it by an octave) is struck anew, and sent off only when
// its last note ends. Long waits are cut into short ones with the pending input run
// between them, so "Stop" is heard at once. Returns whether every note it started has
// ended.
// onOnset, where given, hears the time of each onset (in the events' time) as it sounds.
using OnsetHeard = std::function<void(std::int64_t eventMs)>;
bool playEvents(const std::vector<TimedEvent>& events, std::int64_t& clockMs, PlaybackParts parts,
                const OnsetHeard& onOnset = {});

// A tune's notes and pedals, each time multiplied by timeScale (tuneEvents); each onset
// shown on score, where given, in the tune's own time.
bool playTune(const Tune& tune, double timeScale, PlaybackParts parts,
              PlayerDisplay* score = nullptr);

// Every pedal up, every click ended: at a stop, with the notes.
void releasePedalsAndClicks(MidiPort& port);

} // namespace sonvirel
