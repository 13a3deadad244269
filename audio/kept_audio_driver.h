#pragma once

#include "audio/audio_output.h"

#include <fluidsynth.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace sonvirel {

// An audio output that is kept playing. When none opens at start, as when the program
// starts before the desktop's audio server, a watcher tries again, ever more rarely,
// and says on standard error when sound comes. An output that does not recover by
// itself (FluidSynth's drivers end their thread when the server goes away) is watched:
// when it stops asking for audio, the watcher says so and opens the same kind again,
// waiting longer after each failed try, until sound goes out again (which it says too).
//
// Silence costs nothing: once the render function has reported silence for PauseAfter,
// the driver's thread waits inside the render call until the next wake(), so that
// neither it nor the audio server's client thread runs. The stream stays open, so the
// woken thread renders the new note at once: reopening it would make that note tens of
// milliseconds late. A pause is not a loss.
class KeptAudioDriver {
public:
  // What the render function returns, in place of FLUID_OK, for a block that is
  // silence and will stay silence until the next wake().
  static constexpr int RenderedSilence = 1;
  static constexpr std::chrono::milliseconds PauseAfter{1000};
  // No call for this long: the output is lost. A driver asks every few milliseconds.
  static constexpr std::chrono::milliseconds LostAfter{1000};
  static constexpr std::chrono::milliseconds FirstRetry{100};
  static constexpr std::chrono::milliseconds LongestRetry{2000};

  // Starts the first driver that works (startAudioDriver), or only the one named;
  // when none does, keeps trying.
  static std::unique_ptr<KeptAudioDriver> start(fluid_settings_t* settings,
                                                fluid_audio_func_t render, void* data,
                                                const std::string& only = {});
  ~KeptAudioDriver();
  KeptAudioDriver(const KeptAudioDriver&) = delete;
  KeptAudioDriver& operator=(const KeptAudioDriver&) = delete;

  // The driver that opened at start; empty when none did.
  const std::string& name() const { return name_; }
  // Sound is about to start: ends a pause. Cheap, from any thread.
  void wake();

private:
  KeptAudioDriver(fluid_settings_t* settings, fluid_audio_func_t render, void* data,
                  std::string only);
  static int renderAndBeat(void* self, int frames, int nfx, float* fx[], int nout, float* out[]);
  void beat();
  bool beatLately() const;
  // On the driver's thread, after a silent block; wakesBefore was read before it.
  // True when it paused and was woken since.
  bool pausedAfterSilentBlock(std::uint32_t wakesBefore);
  // Opens the driver named, or the first that works when which is empty; false when
  // none opens.
  bool open(const std::string& which);
  void watch();
  // Returns once a driver plays (true, saying so with sayAudioBack), or when stopping;
  // called with the lock held.
  bool reopen(std::unique_lock<std::mutex>& lock, const std::vector<std::string>& drivers,
              const char* saying);

  fluid_settings_t* const settings_;
  const fluid_audio_func_t render_;
  void* const data_;
  const std::string only_;
  std::string name_;
  std::string playing_;                   // the watcher's, as output_
  std::unique_ptr<AudioOutput> output_;   // after start, the watcher's alone
  std::atomic<std::int64_t> lastBeat_{0}; // steady clock, nanoseconds
  // JACK's client would lose its connections: it keeps running.
  std::atomic<bool> pausesWhenSilent_{false};
  std::int64_t silentSince_ = 0; // the driver's thread alone; 0 while sounding
  std::atomic<std::uint32_t> wakes_{0};
  std::atomic<bool> paused_{false};

  std::mutex mutex_;
  std::condition_variable wake_;
  bool stopping_ = false;
  bool closingDriver_ = false; // the watcher joins the driver's thread: no pausing
  std::thread watcher_;
};

} // namespace sonvirel
