#pragma once

#include "audio/audio_output.h"
#include "audio/learned_queue.h"

#include <pulse/pulseaudio.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

namespace sonvirel {

// Plays through the PulseAudio server (which PipeWire desktops serve too, through
// pipewire-pulse) with a stream of our own. FluidSynth's driver gives its stream one
// period and leaves the client's own thread, which carries every block to the server,
// at ordinary priority: both were heard as clicks.
//
// Two threads, both real-time where the system grants it: ours waits for the server's
// request, renders exactly what it asks for and hands it over; PulseAudio's mainloop
// carries it. The queue is LearnedQueue's: the margin it keeps absorbs requests that
// come late, and it grows when the server still ran dry while sound played. What the
// stream asks of the server for it differs on PipeWire (streamRequest).
//
// It keeps itself playing: when the server goes away, the block in hand waits, and the
// stream is opened again (AudioFeed::reconnect), so that the first note after a
// restart is heard on time.
class PulseOutput : public AudioOutput {
public:
  // Null when no server answers.
  static std::unique_ptr<PulseOutput> open(const OutputSetup& setup, AudioFeed& feed);
  ~PulseOutput() override;
  PulseOutput(const PulseOutput&) = delete;
  PulseOutput& operator=(const PulseOutput&) = delete;
  bool recoversByItself() const override { return true; }

private:
  PulseOutput(const OutputSetup& setup, AudioFeed& feed);
  // With the mainloop locked: a context and a playing stream, or false after
  // ConnectLimit or on a stop request (ours or the owner's).
  bool connect();
  void disconnect();
  bool connected() const;
  pa_buffer_attr bufferAttributes() const;
  void play();
  // Waits for the server to ask for sound: the frames it asks for; 0 when stopping or
  // when the server is gone (connected() says which).
  std::size_t awaitRequest();
  // The frames to the server; false when the server is gone.
  bool write(const float* interleaved, std::size_t frames);
  // Until a server takes the stream again; false when stopping.
  bool reconnect();
  // After each request answered.
  void learn(bool afterPause);
  void shrinkInSilence();
  void applyQueue();
  std::int64_t nowMs() const;

  const double sampleRate_;
  AudioFeed& feed_;
  LearnedQueue queue_; // the playing thread's

  pa_threaded_mainloop* mainloop_ = nullptr;
  pa_context* context_ = nullptr; // these two under the mainloop's lock
  pa_stream* stream_ = nullptr;
  bool onPipeWire_ = false;             // the server is pipewire-pulse
  std::atomic<unsigned> underflows_{0}; // counted on the mainloop's thread
  std::atomic<double> startedAtMs_{-1}; // when the server last began playing
  std::atomic<bool> stopping_{false};
  const std::atomic<bool>* const ownerStop_; // the keeper's owner's, while opening
  std::thread thread_;
};

} // namespace sonvirel
