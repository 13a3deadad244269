#include "app/module_sound.h"

#include "midi/kept_messages.h"

#include <algorithm>
#include <cstdio>
#include <optional>

namespace sonvirel {

// A built-in synthesizer's port opened before the module was there.
struct ModuleSound::Waiting {
  std::mutex mutex;
  bool attached = false;
  std::unique_ptr<MidiOutputPort> port; // the module's, once attached; null if none opened
  KeptMessages kept;
  std::optional<StereoVolume> volume;

  void attach(std::unique_ptr<MidiOutputPort> opened) {
    std::lock_guard lock(mutex);
    attached = true;
    port = std::move(opened);
    const std::vector<ShortMessage> messages = kept.take();
    if (!port)
      return;
    if (volume)
      port->setVolume(*volume);
    for (const ShortMessage message : messages)
      port->send(message);
  }
};

class ModuleSound::WaitingPort final : public MidiOutputPort {
public:
  explicit WaitingPort(std::shared_ptr<Waiting> waiting) : waiting_(std::move(waiting)) {}

  void send(ShortMessage message) override {
    std::lock_guard lock(waiting_->mutex);
    if (waiting_->port)
      waiting_->port->send(message);
    else if (!waiting_->attached)
      waiting_->kept.keep(message);
  }
  void setVolume(StereoVolume volume) override {
    std::lock_guard lock(waiting_->mutex);
    if (waiting_->port)
      waiting_->port->setVolume(volume);
    else
      waiting_->volume = volume;
  }
  // Without a module nothing will come: waiting on would not make it heard.
  bool ready() const override {
    std::lock_guard lock(waiting_->mutex);
    return waiting_->port ? waiting_->port->ready() : waiting_->attached;
  }

private:
  std::shared_ptr<Waiting> waiting_;
};

ModuleSound::ModuleSound(SoundModuleFile& file, BuiltinSynthOptions synth)
    : file_(file), synth_(std::move(synth)) {}

ModuleSound::~ModuleSound() {
  if (loading_.joinable())
    loading_.join();
}

void ModuleSound::loadInBackground() {
  try {
    std::lock_guard lock(mutex_);
    if (state_ != State::NotLoaded)
      return;
    loading_ = std::thread([this] { load(); });
    state_ = State::Loading;
  } catch (...) {
    // No thread to spare: the first use loads it.
  }
}

void ModuleSound::awaitLoaded() {
  std::unique_lock lock(mutex_);
  if (state_ == State::NotLoaded) {
    state_ = State::Loading;
    lock.unlock();
    load();
    return;
  }
  loadedChanged_.wait(lock, [this] { return state_ == State::Loaded; });
}

void ModuleSound::load() {
  std::unique_ptr<MidiOutputs> outputs;
  std::unique_ptr<MidiInputs> inputs;
  if (const SoundModule* module = file_.module()) {
    outputs = module->makeOutputs(synth_);
    inputs = module->makeInputs();
  } else {
    std::fprintf(stderr, "Sonvirel plays no sound: its sound module would not load (%s).\n",
                 file_.problem().c_str());
  }
  {
    std::lock_guard lock(mutex_);
    outputs_ = std::move(outputs);
    systemInputs_ = std::move(inputs);
  }
  // Loaded once no port waits any more: one may open while others are handed over.
  for (;;) {
    std::vector<std::weak_ptr<Waiting>> waiting;
    {
      std::lock_guard lock(mutex_);
      if (waiting_.empty()) {
        state_ = State::Loaded;
        break;
      }
      waiting.swap(waiting_);
    }
    for (const std::weak_ptr<Waiting>& port : waiting) {
      if (const std::shared_ptr<Waiting> open = port.lock())
        open->attach(outputs_ ? outputs_->open(BuiltinSynthName) : nullptr);
    }
  }
  loadedChanged_.notify_all();
}

std::vector<std::string> ModuleSound::names() {
  awaitLoaded();
  if (!outputs_)
    return {BuiltinSynthName};
  return outputs_->names();
}

std::unique_ptr<MidiOutputPort> ModuleSound::open(const std::string& name) {
  try {
    {
      std::lock_guard lock(mutex_);
      if (state_ != State::Loaded && name == BuiltinSynthName) {
        std::erase_if(waiting_, [](const std::weak_ptr<Waiting>& port) { return port.expired(); });
        auto waiting = std::make_shared<Waiting>();
        waiting_.push_back(waiting);
        return std::make_unique<WaitingPort>(std::move(waiting));
      }
    }
    awaitLoaded();
    return outputs_ ? outputs_->open(name) : nullptr;
  } catch (...) {
    return nullptr;
  }
}

std::vector<std::string> ModuleSound::Inputs::names() {
  sound_.awaitLoaded();
  return sound_.systemInputs_ ? sound_.systemInputs_->names() : std::vector<std::string>();
}

std::unique_ptr<MidiInputPort> ModuleSound::Inputs::open(const std::string& name,
                                                         Receiver receiver) {
  sound_.awaitLoaded();
  return sound_.systemInputs_ ? sound_.systemInputs_->open(name, std::move(receiver)) : nullptr;
}

} // namespace sonvirel
