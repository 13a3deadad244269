#pragma once

#include "audio/audio_buffering.h"
#include "audio/audio_output.h"

#include <pulse/pulseaudio.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace sonvirel {

// Plays through the PulseAudio server (which PipeWire desktops serve too) with a stream
// of our own. FluidSynth's driver gives its stream one period and leaves the client's
// own thread, which carries every block to the server, at ordinary priority: both
// were heard as clicks.
//
// Two threads, both real-time where the system grants it: ours renders a period and
// waits until the server takes it; PulseAudio's mainloop carries it. When the server
// reports that the stream ran dry while sound played, the queue grows by a period (up
// to MostPeriods) and the program says so, once.
//
// It keeps itself playing: when the server goes away, the block in hand waits, and the
// stream is opened again at once and then, while no server answers, ever more rarely,
// so that the first note after a restart is heard on time.
class PulseOutput : public AudioOutput {
public:
  static constexpr int MostPeriods = 8; // 43 ms at 256 frames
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
  // With the mainloop locked: a context and a playing stream, or false.
  bool connect();
  void disconnect();
  bool connected() const;
  pa_buffer_attr bufferAttributes() const;
  void play();
  // The whole block to the server; false when the server is gone.
  bool write(const std::vector<float>& block);
  // Until a server takes the stream again; false when stopping.
  bool reconnect();
  void growAfterUnderflow();

  const double sampleRate_;
  AudioBuffering buffering_; // the playing thread's; periods grows
  const fluid_audio_func_t render_;
  void* const data_;

  pa_threaded_mainloop* mainloop_ = nullptr;
  pa_context* context_ = nullptr; // these two under the mainloop's lock
  pa_stream* stream_ = nullptr;
  std::atomic<unsigned> underflows_{0}; // counted on the mainloop's thread
  unsigned underflowsSeen_ = 0;
  bool toldGrowth_ = false;

  std::mutex mutex_;
  std::condition_variable stop_;
  std::atomic<bool> stopping_{false};
  std::thread thread_;
};

} // namespace sonvirel
