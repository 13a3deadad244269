#pragma once

#include <fluidsynth.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace sonvirel {

// An audio driver that is kept playing. FluidSynth's PulseAudio driver ends its thread
// at the first failed write, as when the server restarts, and the program would stay
// silent for the rest of its run. A watcher notices that the driver stopped asking for
// audio, says so on standard error, and opens the same kind of driver again, waiting
// longer after each failed try, until sound goes out again (which it says too).
class KeptAudioDriver {
public:
  // No call for this long: the output is lost. A driver asks every few milliseconds.
  static constexpr std::chrono::milliseconds LostAfter{1000};
  static constexpr std::chrono::milliseconds FirstRetry{100};
  static constexpr std::chrono::milliseconds LongestRetry{2000};

  // Starts the first driver that works (startAudioDriver), or only the one named;
  // null when none does.
  static std::unique_ptr<KeptAudioDriver> start(fluid_settings_t* settings,
                                                fluid_audio_func_t render, void* data,
                                                const std::string& only = {});
  ~KeptAudioDriver();
  KeptAudioDriver(const KeptAudioDriver&) = delete;
  KeptAudioDriver& operator=(const KeptAudioDriver&) = delete;

  const std::string& name() const { return name_; }

private:
  KeptAudioDriver(fluid_settings_t* settings, fluid_audio_func_t render, void* data);
  static int renderAndBeat(void* self, int frames, int nfx, float* fx[], int nout, float* out[]);
  void beat();
  bool beatLately() const;
  void watch();
  // Returns once a driver plays again, or when stopping; called with the lock held.
  void reopen(std::unique_lock<std::mutex>& lock);

  fluid_settings_t* const settings_;
  const fluid_audio_func_t render_;
  void* const data_;
  std::string name_;
  fluid_audio_driver_t* driver_ = nullptr; // after start, the watcher's alone
  std::atomic<std::int64_t> lastBeat_{0};  // steady clock, nanoseconds

  std::mutex mutex_;
  std::condition_variable wake_;
  bool stopping_ = false;
  std::thread watcher_;
};

} // namespace sonvirel
