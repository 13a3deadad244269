#pragma once

#include "audio/audio_output_choice.h"
#include "audio/keeper_clock.h"
#include "audio/render_function.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace sonvirel {

struct KeeperSetup {
  double sampleRate = 48000;
  RenderFunction render;
  std::string only;                // the one driver to play through; empty: the first that works
  std::filesystem::path queueFile; // where the settled queue is kept; empty: nowhere
  // The owner's stop request: start() gives up the outputs it is still opening. Null: none.
  const std::atomic<bool>* stop = nullptr;
};

// What the keeper does to the outside; tests give their own.
struct KeeperWorld {
  OpenOutput open = openAudioOutput;
  std::function<void(const std::string&)> say = nullptr; // standard error when null
  KeeperClock* clock = nullptr;                          // the steady clock when null
};

// An audio output that is kept playing. When none opens at start, as when the program
// starts before the desktop's audio server, the keeper tries again, ever more rarely
// (BackOff), and says on standard error when sound comes. An output that does not
// recover by itself (FluidSynth's drivers end their thread when the server goes away)
// is watched: when it stops asking for sound, the keeper says so and opens the same
// kind again with the same back-off; one that does (our PulseAudio stream) reconnects
// in place through AudioFeed::reconnect, which follows it too.
//
// Silence costs nothing: once the render function has reported silence for
// PauseAfter, the output's thread waits inside its fill call until the next wake(), so
// that neither it nor the audio server's client thread runs. The stream stays open, so
// the woken thread renders the new note at once. A pause is not a loss.
class OutputKeeper final : private AudioFeed {
public:
  static constexpr std::chrono::milliseconds PauseAfter{1000};
  // No call for this long: the output is lost. An output asks every few milliseconds.
  static constexpr std::chrono::milliseconds LostAfter{1000};

  static std::unique_ptr<OutputKeeper> start(KeeperSetup setup, KeeperWorld world = {});
  ~OutputKeeper();
  OutputKeeper(const OutputKeeper&) = delete;
  OutputKeeper& operator=(const OutputKeeper&) = delete;

  // The driver that opened at start; empty when none did.
  const std::string& name() const { return name_; }
  // Sound is about to start: ends a pause. Cheap, from any thread.
  void wake();

private:
  OutputKeeper(KeeperSetup setup, KeeperWorld world);
  bool fill(float* left, float* right, int frames) override;
  bool reconnect(const std::function<bool()>& tryAgain) override;
  void queueGrew(int latestRequestMs, int queueMs) override;
  void queueShrank(int queueMs) override;

  void say(const std::string& sentence) const;
  void beat();
  bool beatLately() const;
  // After a silent block; wakesBefore was read before it. True when it paused and was
  // woken since.
  bool pausedAfterSilentBlock(std::uint32_t wakesBefore);
  bool open(const std::string& which);
  void watch();
  // Tries with the back-off until tryOnce works (true, saying so) or stopping (false);
  // called with the lock held, which tryOnce runs without.
  bool keepTrying(std::unique_lock<std::mutex>& lock, const std::function<bool()>& tryOnce,
                  const char* saying, const std::string& driver);
  void keepQueueIfChanged(std::unique_lock<std::mutex>& lock);

  const KeeperSetup setup_;
  const KeeperWorld world_;
  KeeperClock& clock_;
  std::string name_;
  std::string playing_;                   // the watcher's, as output_
  std::unique_ptr<AudioOutput> output_;   // after start, the watcher's alone
  std::atomic<std::int64_t> lastBeat_{0}; // the clock's nanoseconds
  std::atomic<int> queueMs_;              // what an output opened now starts with
  // JACK's client would lose its connections: it keeps running.
  std::atomic<bool> pausesWhenSilent_{false};
  std::int64_t silentSince_ = -1; // the output's thread alone; -1 while sounding
  std::atomic<std::uint32_t> wakes_{0};
  std::atomic<bool> paused_{false};

  std::mutex mutex_;
  std::condition_variable changed_;
  bool stopping_ = false;
  bool closingOutput_ = false; // the watcher joins the output's thread: no pausing
  int queueToKeep_ = 0;        // for the watcher to write; 0 when none
  std::thread watcher_;
};

} // namespace sonvirel
