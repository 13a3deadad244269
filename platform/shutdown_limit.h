#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace sonvirel {

// The program's end has a limit. Closing the port, the core and the window is ours and
// quick; what an audio server, JACK or ALSA's PulseAudio plugin does meanwhile is not:
// a server that took the connection and never answers keeps a thread inside its library
// with no way to ask it to stop. Armed once the event loop has returned, this ends the
// process with the loop's status after the limit, its output flushed; disarmed by its
// destructor, which the owner places so that it runs after everything else.
class ShutdownLimit {
public:
  static constexpr std::chrono::milliseconds Limit{700};

  ShutdownLimit() = default;
  ~ShutdownLimit();
  ShutdownLimit(const ShutdownLimit&) = delete;
  ShutdownLimit& operator=(const ShutdownLimit&) = delete;

  // Returns status, for main's return; from then on the end has Limit to come.
  int arm(int status);

private:
  std::mutex mutex_;
  std::condition_variable ended_;
  bool done_ = false;
  std::thread watch_;
};

} // namespace sonvirel
