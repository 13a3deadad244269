#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <string>

namespace sonvirel {

// What an output's own thread calls: the keeper that opened it.
//
// Threads: every call comes from the output's audio thread (real-time where the system
// allows), one at a time; never from the thread that opened it, nor from the audio
// server's own client thread. fill() waits only in the deliberate pause, which wake()
// ends from any thread; reconnect() holds the audio thread until a server answers or the
// keeper stops. The keeper outlives the output: it destroys the output, which joins its
// thread, before anything the calls touch goes.
class AudioFeed {
public:
  // Fills a block of sound. True when it first waited through a deliberate pause in
  // silence: the server ran dry meanwhile on purpose.
  virtual bool fill(float* left, float* right, int frames) = 0;
  // The output lost its server: says so, then calls tryAgain, waiting ever longer
  // between tries, until it returns true (and says sound is back) or the program stops
  // (false).
  virtual bool reconnect(const std::function<bool()>& tryAgain) = 0;
  // The output's queue changed: a growth is said; either is kept for the next start.
  virtual void queueGrew(int latestRequestMs, int queueMs) = 0;
  virtual void queueShrank(int queueMs) = 0;

protected:
  ~AudioFeed() = default;
};

// An open audio output whose thread fills each block from its feed. It plays until it
// is destroyed.
class AudioOutput {
public:
  virtual ~AudioOutput() = default;
  // True when it finds a lost server again by itself (AudioFeed::reconnect); otherwise a
  // silent thread means the output is lost and must be opened anew.
  virtual bool recoversByItself() const = 0;
};

struct OutputSetup {
  double sampleRate;
  int queueMs; // what to keep queued at the start
  // The owner's stop request, read from the opening thread: an open still waiting for
  // its server gives up at once. Null: none.
  const std::atomic<bool>* stop = nullptr;
};

// Opens the output of that name ("pulseaudio", "alsa", "jack"); null when it will not.
// The program's own choice between them is openAudioOutput (audio/audio_output_choice.h).
using OpenOutput = std::function<std::unique_ptr<AudioOutput>(
    const std::string& name, const OutputSetup& setup, AudioFeed& feed)>;

} // namespace sonvirel
