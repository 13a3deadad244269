#pragma once

#include "signal_measures.h"

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <sys/types.h>
#include <thread>
#include <vector>

namespace sonvirel::desktop {

// Records, from the moment it is made, what the null sink "heard" of the tests'
// PulseAudio server plays (through its monitor, with parec), as 48 kHz stereo.
// Positions count frames from the start of the recording.
class SinkRecorder {
public:
  static constexpr double Rate = 48000;

  SinkRecorder();
  ~SinkRecorder();
  SinkRecorder(const SinkRecorder&) = delete;
  SinkRecorder& operator=(const SinkRecorder&) = delete;

  // Frames recorded so far: a mark to take sound from.
  std::size_t position();
  // The sound of [from, from + seconds), waiting for it to be recorded (as long as the
  // server lets it come; less when the recording ends early).
  test::Stereo take(std::size_t from, double seconds);
  // Starts recording again after the server went away. Positions go on from where the
  // last recording ended: the time without a server is missing from them.
  void reconnect();

private:
  void startParec();
  void stopParec();
  void read(int fd);

  std::mutex mutex_;
  std::condition_variable grown_;
  std::vector<float> interleaved_;
  bool ended_ = false;
  pid_t parec_ = -1;
  std::thread reader_;
};

// Time as real time goes, for waiting on the recording.
double seconds(std::size_t frames);
std::size_t frames(double seconds);

// Waits until a tenth of a second went by without sound, so that the last sound's tail
// cannot pass for the next one; gives up after `most`.
void awaitQuiet(SinkRecorder& recorder, std::chrono::milliseconds most);

} // namespace sonvirel::desktop
