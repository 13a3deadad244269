#pragma once

namespace sonvirel {

// What the screen shows of the player: while it plays, the play button reads "Stop"
// and the tone button is disabled.
class PlayerDisplay {
public:
  virtual ~PlayerDisplay() = default;
  virtual void showPlaying(bool playing) = 0;
};

} // namespace sonvirel
