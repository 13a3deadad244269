#pragma once

#include "sound/midi/audio_buffering.h"
#include "sound/midi/audio_output.h"

#include <pulse/simple.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace sonvirel {

// Plays through the PulseAudio server (which PipeWire desktops serve too) with a stream
// buffered as AudioBuffering says; FluidSynth's own driver offers only one period.
// It keeps itself playing: when the server goes away, the block in hand waits, and the
// stream is opened again at once and then, while no server answers, ever more rarely,
// so that the first note after a restart is heard on time. It says on standard error
// when the sound is lost and when it is back.
class PulseOutput : public AudioOutput {
public:
  static constexpr std::chrono::milliseconds FirstRetry{100};
  static constexpr std::chrono::milliseconds LongestRetry{2000};

  // Null when no server answers.
  static std::unique_ptr<PulseOutput> open(double sampleRate, AudioBuffering buffering,
                                           fluid_audio_func_t render, void* data);
  ~PulseOutput() override;
  PulseOutput(const PulseOutput&) = delete;
  PulseOutput& operator=(const PulseOutput&) = delete;
  bool recoversByItself() const override { return true; }

private:
  PulseOutput(double sampleRate, AudioBuffering buffering, fluid_audio_func_t render, void* data);
  pa_simple* connect() const;
  void play();
  // Until a server takes the stream again; false when stopping.
  bool reconnect();

  const double sampleRate_;
  const AudioBuffering buffering_;
  const fluid_audio_func_t render_;
  void* const data_;
  pa_simple* stream_ = nullptr; // the playing thread's alone once it runs

  std::mutex mutex_;
  std::condition_variable stop_;
  bool stopping_ = false;
  std::thread thread_;
};

} // namespace sonvirel
