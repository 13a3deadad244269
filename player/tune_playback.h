#pragma once

namespace sonvirel {

class NoteSounder;
class PlaybackState;
class PlayerDisplay;
class Waits;
struct Tune;

// Plays a tune's notes through the sounder at their times, each time multiplied by
// timeScale, and returns at its end or as soon as the playback is no longer active.
// A pitch struck again while it sounds (in another voice, or moved onto it by an octave)
// is struck anew, and sent off only when its last note ends. Long waits are cut into
// short ones with the pending input run between them, so "Stop" is heard at once.
// Each onset is shown on the score, in the tune's own time. Returns whether every note
// it started has ended.
bool playTune(const Tune& tune, double timeScale, NoteSounder& sounder, Waits& waits,
              const PlaybackState& playback, PlayerDisplay& score);

} // namespace sonvirel
