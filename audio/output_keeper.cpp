#include "audio/output_keeper.h"

#include "audio/audio_driver_names.h"
#include "audio/audio_sentences.h"
#include "audio/back_off.h"
#include "audio/learned_queue.h"
#include "audio/queue_state_file.h"

namespace sonvirel {
namespace {

const std::vector<std::string> Tried(TriedAudioDrivers.begin(), TriedAudioDrivers.end());
// Only a server can come later: sound cards are there at start or not at all, and
// asking ALSA again and again would cost more than an idle program may.
const std::vector<std::string> ServersComingLate{"pulseaudio", "jack"};

} // namespace

std::unique_ptr<OutputKeeper> OutputKeeper::start(KeeperSetup setup, KeeperWorld world) {
  std::unique_ptr<OutputKeeper> kept(new OutputKeeper(std::move(setup), std::move(world)));
  const std::vector<std::string> first =
      kept->setup_.only.empty() ? Tried : std::vector{kept->setup_.only};
  for (const std::string& which : first) {
    if (kept->setup_.stop && kept->setup_.stop->load())
      break;
    if (kept->open(which)) {
      kept->name_ = kept->playing_;
      break;
    }
  }
  kept->watcher_ = std::thread([raw = kept.get()] { raw->watch(); });
  return kept;
}

OutputKeeper::OutputKeeper(KeeperSetup setup, KeeperWorld world)
    : setup_(std::move(setup)), world_(std::move(world)),
      clock_(world_.clock ? *world_.clock : steadyKeeperClock()),
      queueMs_(startingQueueMs(readKeptQueueMs(setup_.queueFile))) {}

OutputKeeper::~OutputKeeper() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  if (watcher_.joinable())
    watcher_.join();
  output_.reset();
}

void OutputKeeper::say(const std::string& sentence) const {
  if (world_.say)
    world_.say(sentence);
  else
    sayOnStandardError(sentence);
}

bool OutputKeeper::open(const std::string& which) {
  beat(); // a new output gets the whole grace before it counts as lost
  silentSince_ = -1;
  pausesWhenSilent_ = which != "jack";
  std::unique_ptr<AudioOutput> output =
      world_.open(which, OutputSetup{setup_.sampleRate, queueMs_.load(), setup_.stop}, *this);
  if (!output)
    return false;
  output_ = std::move(output);
  playing_ = which;
  return true;
}

bool OutputKeeper::fill(float* left, float* right, int frames) {
  beat();
  // Read first: a note that starts while this block renders must not be paused away.
  const std::uint32_t wakesBefore = wakes_.load();
  if (setup_.render(left, right, frames)) {
    silentSince_ = -1;
    return false;
  }
  if (!pausedAfterSilentBlock(wakesBefore))
    return false;
  // Woken: this very block carries the new note.
  setup_.render(left, right, frames);
  return true;
}

bool OutputKeeper::pausedAfterSilentBlock(std::uint32_t wakesBefore) {
  const std::int64_t now = clock_.nowNs();
  if (silentSince_ < 0)
    silentSince_ = now;
  if (!pausesWhenSilent_ || std::chrono::nanoseconds(now - silentSince_) < PauseAfter)
    return false;
  std::unique_lock lock(mutex_);
  // paused_ is set before wakes_ is compared, and wake() counts before it looks at
  // paused_: one of the two sees the other.
  paused_.store(true);
  changed_.wait(lock, [&] { return stopping_ || closingOutput_ || wakes_.load() != wakesBefore; });
  beat(); // before the pause ends, or the watcher would find the output lost
  paused_.store(false);
  changed_.notify_all(); // the watcher sleeps through a pause
  silentSince_ = -1;
  return true;
}

void OutputKeeper::wake() {
  wakes_.fetch_add(1);
  if (paused_.load()) {
    std::lock_guard lock(mutex_);
    changed_.notify_all();
  }
}

void OutputKeeper::beat() { lastBeat_.store(clock_.nowNs(), std::memory_order_relaxed); }

bool OutputKeeper::beatLately() const {
  const auto silentFor =
      std::chrono::nanoseconds(clock_.nowNs() - lastBeat_.load(std::memory_order_relaxed));
  return silentFor < LostAfter;
}

bool OutputKeeper::reconnect(const std::function<bool()>& tryAgain) {
  say(audioLostSentence(playing_));
  std::unique_lock lock(mutex_);
  return keepTrying(lock, tryAgain, "again", playing_);
}

void OutputKeeper::queueGrew(int latestRequestMs, int queueMs) {
  say(queueGrewSentence(latestRequestMs, queueMs));
  queueShrank(queueMs);
}

void OutputKeeper::queueShrank(int queueMs) {
  queueMs_ = queueMs;
  {
    std::lock_guard lock(mutex_);
    queueToKeep_ = queueMs;
  }
  changed_.notify_all();
}

void OutputKeeper::keepQueueIfChanged(std::unique_lock<std::mutex>& lock) {
  if (queueToKeep_ == 0)
    return;
  const int queueMs = queueToKeep_;
  queueToKeep_ = 0;
  lock.unlock();
  keepQueueMs(setup_.queueFile, queueMs); // not kept: the next start learns again
  lock.lock();
}

void OutputKeeper::watch() {
  std::unique_lock lock(mutex_);
  const auto tryLater = [this] {
    const std::vector<std::string> drivers =
        setup_.only.empty() ? ServersComingLate : std::vector{setup_.only};
    for (const std::string& which : drivers) {
      if (open(which))
        return true;
    }
    return false;
  };
  if (!output_ && !keepTrying(lock, tryLater, "now", {}))
    return;
  const auto stoppingOrKeeping = [this] { return stopping_ || queueToKeep_ != 0; };
  for (;;) {
    keepQueueIfChanged(lock);
    if (stopping_)
      return;
    // Nothing to watch: it recovers by itself, or asks for nothing on purpose.
    if (output_->recoversByItself()) {
      changed_.wait(lock, stoppingOrKeeping);
      continue;
    }
    if (paused_.load()) {
      changed_.wait(lock, [&] { return stoppingOrKeeping() || !paused_.load(); });
      continue;
    }
    if (clock_.waitFor(lock, changed_, LostAfter / 4, stoppingOrKeeping) || beatLately())
      continue;
    say(audioLostSentence(playing_));
    // Its thread has ended (or stopped asking): joining it is quick, as long as it
    // does not pause meanwhile.
    closingOutput_ = true;
    lock.unlock();
    output_.reset();
    lock.lock();
    closingOutput_ = false;
    const std::string lost = playing_;
    if (!keepTrying(
            lock, [&] { return open(lost); }, "again", lost))
      return;
  }
}

bool OutputKeeper::keepTrying(std::unique_lock<std::mutex>& lock,
                              const std::function<bool()>& tryOnce, const char* saying,
                              const std::string& driver) {
  BackOff backOff;
  while (!clock_.waitFor(lock, changed_, backOff.next(), [this] { return stopping_; })) {
    lock.unlock();
    const bool opened = tryOnce();
    lock.lock();
    if (opened) {
      say(audioBackSentence(saying, driver.empty() ? playing_ : driver));
      return true;
    }
  }
  return false;
}

} // namespace sonvirel
