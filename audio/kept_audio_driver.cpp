#include "audio/kept_audio_driver.h"

#include "audio/audio_driver_start.h"

#include <algorithm>

namespace sonvirel {
namespace {

using Clock = std::chrono::steady_clock;

const std::vector<std::string> ServersComingLate{"pulseaudio", "jack"};

std::int64_t now() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch())
      .count();
}

} // namespace

std::unique_ptr<KeptAudioDriver> KeptAudioDriver::start(fluid_settings_t* settings,
                                                        fluid_audio_func_t render, void* data,
                                                        const std::string& only) {
  std::unique_ptr<KeptAudioDriver> kept(new KeptAudioDriver(settings, render, data, only));
  if (kept->open(only))
    kept->name_ = kept->playing_;
  kept->watcher_ = std::thread([raw = kept.get()] { raw->watch(); });
  return kept;
}

KeptAudioDriver::KeptAudioDriver(fluid_settings_t* settings, fluid_audio_func_t render, void* data,
                                 std::string only)
    : settings_(settings), render_(render), data_(data), only_(std::move(only)) {}

bool KeptAudioDriver::open(const std::string& which) {
  beat(); // a new driver gets the whole grace before it counts as lost
  silentSince_ = 0;
  StartedAudio audio = startAudioDriver(settings_, &renderAndBeat, this, which);
  if (!audio.output)
    return false;
  pausesWhenSilent_ = audio.name != "jack";
  output_ = std::move(audio.output);
  playing_ = audio.name;
  return true;
}

KeptAudioDriver::~KeptAudioDriver() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  if (watcher_.joinable())
    watcher_.join();
  output_.reset();
}

int KeptAudioDriver::renderAndBeat(void* self, int frames, int nfx, float* fx[], int nout,
                                   float* out[]) {
  auto* kept = static_cast<KeptAudioDriver*>(self);
  kept->beat();
  // Read first: a note that starts while this block renders must not be paused away.
  const std::uint32_t wakesBefore = kept->wakes_.load();
  int result = kept->render_(kept->data_, frames, nfx, fx, nout, out);
  if (result != RenderedSilence) {
    kept->silentSince_ = 0;
    return result;
  }
  if (!kept->pausedAfterSilentBlock(wakesBefore))
    return FLUID_OK;
  // Woken: this very block carries the new note.
  result = kept->render_(kept->data_, frames, nfx, fx, nout, out);
  return result == RenderedSilence ? FLUID_OK : result;
}

bool KeptAudioDriver::pausedAfterSilentBlock(std::uint32_t wakesBefore) {
  const std::int64_t time = now();
  if (silentSince_ == 0)
    silentSince_ = time;
  if (!pausesWhenSilent_ || std::chrono::nanoseconds(time - silentSince_) < PauseAfter)
    return false;
  std::unique_lock lock(mutex_);
  // paused_ is set before wakes_ is compared, and wake() counts before it looks at
  // paused_: one of the two sees the other.
  paused_.store(true);
  wake_.wait(lock, [&] { return stopping_ || closingDriver_ || wakes_.load() != wakesBefore; });
  beat(); // before the pause ends, or the watcher would find the output lost
  paused_.store(false);
  wake_.notify_all(); // the watcher sleeps through a pause
  silentSince_ = 0;
  return true;
}

void KeptAudioDriver::wake() {
  wakes_.fetch_add(1);
  if (paused_.load()) {
    std::lock_guard lock(mutex_);
    wake_.notify_all();
  }
}

void KeptAudioDriver::beat() { lastBeat_.store(now(), std::memory_order_relaxed); }

bool KeptAudioDriver::beatLately() const {
  const auto silentFor =
      std::chrono::nanoseconds(now() - lastBeat_.load(std::memory_order_relaxed));
  return silentFor < LostAfter;
}

void KeptAudioDriver::watch() {
  std::unique_lock lock(mutex_);
  // Only a server can come later: sound cards are there at start or not at all, and
  // asking ALSA again and again would cost more than an idle program may.
  if (!output_ && !reopen(lock, only_.empty() ? ServersComingLate : std::vector{only_}, "now"))
    return;
  while (!wake_.wait_for(lock, LostAfter / 4, [this] { return stopping_; })) {
    // Nothing to watch: it recovers by itself.
    if (output_->recoversByItself()) {
      wake_.wait(lock, [this] { return stopping_; });
      return;
    }
    // A paused driver asks for nothing on purpose: nothing to watch until it resumes.
    if (paused_.load()) {
      wake_.wait(lock, [this] { return stopping_ || !paused_.load(); });
      continue;
    }
    if (beatLately())
      continue;
    sayAudioLost(playing_);
    // Its thread has ended (or stopped asking): joining it is quick, as long as it
    // does not pause meanwhile.
    closingDriver_ = true;
    lock.unlock();
    output_.reset();
    lock.lock();
    closingDriver_ = false;
    if (!reopen(lock, {playing_}, "again"))
      return;
  }
}

bool KeptAudioDriver::reopen(std::unique_lock<std::mutex>& lock,
                             const std::vector<std::string>& drivers, const char* saying) {
  auto pause = FirstRetry;
  while (!wake_.wait_for(lock, pause, [this] { return stopping_; })) {
    lock.unlock();
    const bool opened = std::any_of(drivers.begin(), drivers.end(),
                                    [this](const std::string& which) { return open(which); });
    lock.lock();
    if (opened) {
      sayAudioBack(saying, playing_);
      return true;
    }
    pause = std::min(pause * 2, LongestRetry);
  }
  return false;
}

} // namespace sonvirel
