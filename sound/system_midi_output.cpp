#include "sound/system_midi_output.h"

#include "midi/general_midi_volume.h"

#include <cstdio>

namespace sonvirel {
namespace {

// Every call of the output may come from any thread and none may throw: what fails
// gives the fallback, as if the device were not there.
template <typename Result, typename Call> Result neverThrowing(Result fallback, Call&& call) {
  try {
    return call();
  } catch (...) {
    return fallback;
  }
}
template <typename Call> void neverThrowing(Call&& call) {
  try {
    call();
  } catch (...) {
  }
}

// Says on standard error why nothing is heard, once however often the synthesizer is
// made again.
BuiltinSynthOptions tellingSilence(BuiltinSynthOptions options) {
  if (!options.onSilent) {
    options.onSilent = [told =
                            std::make_shared<std::atomic<bool>>(false)](const std::string& reason) {
      if (!told->exchange(true))
        std::fprintf(stderr, "Sonvirel plays no sound: %s.\n", reason.c_str());
    };
  }
  return options;
}

} // namespace

SystemMidiOutput::SystemMidiOutput(BuiltinSynthOptions synthOptions)
    : synthOptions_(tellingSilence(std::move(synthOptions))) {}

SystemMidiOutput::~SystemMidiOutput() {
  // Handles first: their synthesizer and ports close before the port list goes.
  opened_.clear();
}

void SystemMidiOutput::prepareBuiltinSynth() {
  std::lock_guard lock(mutex_);
  if (preparing_.valid() || !synth_.expired())
    return;
  try {
    preparing_ = std::async(std::launch::async, [options = synthOptions_] {
      return std::make_shared<BuiltinSynth>(options);
    });
  } catch (...) {
    // No thread to spare: the first open makes it instead.
  }
}

std::shared_ptr<BuiltinSynth> SystemMidiOutput::takeSynth() {
  std::shared_ptr<BuiltinSynth> synth = synth_.lock();
  if (synth)
    return synth;
  try {
    if (preparing_.valid())
      synth = preparing_.get();
  } catch (...) {
  }
  if (!synth)
    synth = std::make_shared<BuiltinSynth>(synthOptions_);
  synth->setVolume(synthVolume_);
  synth_ = synth;
  return synth;
}

SystemPortList& SystemMidiOutput::ports() {
  if (!ports_)
    ports_ = std::make_unique<SystemPortList>();
  return *ports_;
}

void SystemMidiOutput::refreshPorts() {
  portNames_ = ports().names();
  portsListed_ = true;
}

MidiHandle SystemMidiOutput::nextHandle() {
  // Counting on rather than reusing keeps a stale handle from reaching a new device.
  do {
    ++lastHandle_;
  } while (lastHandle_ == 0 || opened_.count(lastHandle_));
  return lastHandle_;
}

std::vector<std::string> SystemMidiOutput::deviceNames() {
  return neverThrowing(std::vector<std::string>{BuiltinSynth::ProductName}, [&] {
    std::lock_guard lock(mutex_);
    refreshPorts();
    std::vector<std::string> names{BuiltinSynth::ProductName};
    names.insert(names.end(), portNames_.begin(), portNames_.end());
    return names;
  });
}

std::optional<MidiHandle> SystemMidiOutput::open(unsigned device) {
  return neverThrowing(std::optional<MidiHandle>(), [&]() -> std::optional<MidiHandle> {
    std::lock_guard lock(mutex_);
    Opened opened;
    if (device == 0) {
      opened.synth = takeSynth();
    } else {
      if (!portsListed_)
        refreshPorts();
      if (device - 1 >= portNames_.size())
        return std::nullopt;
      opened.port = ports().open(portNames_[device - 1], device - 1);
      if (!opened.port)
        return std::nullopt;
    }
    opened.device = device;
    const MidiHandle handle = nextHandle();
    opened_.emplace(handle, std::move(opened));
    return handle;
  });
}

void SystemMidiOutput::send(MidiHandle handle, ShortMessage message) {
  neverThrowing([&] {
    std::lock_guard lock(mutex_);
    auto it = opened_.find(handle);
    if (it == opened_.end())
      return;
    if (it->second.synth)
      it->second.synth->send(message);
    else
      it->second.port->send(message);
  });
}

void SystemMidiOutput::setVolume(VolumeTarget target, StereoVolume volume) {
  neverThrowing([&] {
    std::lock_guard lock(mutex_);
    if (target.kind == VolumeTarget::Kind::Handle) {
      // A system port hears the volume once, from the device volume below.
      auto it = opened_.find(target.value);
      if (it == opened_.end() || !it->second.synth)
        return;
    } else if (target.value != 0) {
      // A system port hears volume and balance as General MIDI has them.
      for (auto& [handle, opened] : opened_) {
        if (opened.port && opened.device == target.value)
          for (const ShortMessage& message : GeneralMidiVolume::of(volume).messages())
            opened.port->send(message);
      }
      return;
    }
    synthVolume_ = volume;
    if (auto synth = synth_.lock()) {
      if (target.kind == VolumeTarget::Kind::Handle)
        synth->setPortVolume(volume);
      else
        synth->setVolume(volume);
    }
  });
}

void SystemMidiOutput::close(MidiHandle handle) {
  neverThrowing([&] {
    std::unique_lock lock(mutex_);
    auto it = opened_.find(handle);
    if (it == opened_.end())
      return;
    Opened closing = std::move(it->second);
    opened_.erase(it);
    // Stopping audio and freeing the synthesizer take a moment: not under the lock.
    lock.unlock();
  });
}

std::shared_ptr<BuiltinSynth> SystemMidiOutput::openSynth() const {
  std::lock_guard lock(mutex_);
  return synth_.lock();
}

} // namespace sonvirel
