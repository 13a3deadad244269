#pragma once

namespace sonvirel {

// Whether a melody or the digits tune is under way and has not been asked to stop.
// The staff shows no heads then, and a new instrument is sent at once.
class PlaybackActivity {
public:
  virtual ~PlaybackActivity() = default;
  virtual bool playbackActive() const = 0;
};

} // namespace sonvirel
