#pragma once

namespace sonvirel {

// Whether a melody or the digits tune is under way and has not been asked to stop.
// The player keeps it; the staff shows no heads while it is active, and a new
// instrument is sent at once.
class PlaybackState {
public:
  bool active() const { return running_ && !stopRequested_; }
  bool running() const { return running_; }

  void begin() {
    running_ = true;
    stopRequested_ = false;
  }
  // The running playback finds the request after its line.
  void requestStop() { stopRequested_ = true; }
  void end() {
    running_ = false;
    stopRequested_ = false;
  }

private:
  bool running_ = false;
  bool stopRequested_ = false;
};

} // namespace sonvirel
