#include "sound/midi/system_midi_output.h"

#include "audio/audio_environment.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace sonvirel {
namespace {

// Cuts a name to the record's 32 bytes without splitting a UTF-8 character.
void copyName(const std::string& name, MidiOutCaps& caps) {
  std::size_t length = std::min(name.size(), sizeof caps.productName);
  if (length < name.size()) {
    while (length > 0 && (static_cast<unsigned char>(name[length]) & 0xC0) == 0x80)
      --length;
  }
  std::memset(caps.productName, 0, sizeof caps.productName);
  std::memcpy(caps.productName, name.data(), length);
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
    : synthOptions_(tellingSilence(std::move(synthOptions))) {
  prepareAudioEnvironment();
}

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

unsigned SystemMidiOutput::deviceCount() {
  try {
    std::lock_guard lock(mutex_);
    refreshPorts();
    return 1 + static_cast<unsigned>(portNames_.size());
  } catch (...) {
    return 1;
  }
}

void SystemMidiOutput::deviceCaps(unsigned device, MidiOutCaps& caps) {
  try {
    std::lock_guard lock(mutex_);
    if (device == 0) {
      copyName(BuiltinSynth::ProductName, caps);
      return;
    }
    if (!portsListed_)
      refreshPorts();
    if (device - 1 < portNames_.size())
      copyName(portNames_[device - 1], caps);
  } catch (...) {
  }
}

void SystemMidiOutput::open(MidiHandle* handle, unsigned device) {
  if (!handle)
    return;
  try {
    std::lock_guard lock(mutex_);
    Opened opened;
    if (device == 0) {
      opened.synth = takeSynth();
    } else {
      if (!portsListed_)
        refreshPorts();
      if (device - 1 >= portNames_.size())
        return;
      opened.port = ports().open(portNames_[device - 1], device - 1);
      if (!opened.port)
        return;
    }
    const MidiHandle h = nextHandle();
    opened_.emplace(h, std::move(opened));
    *handle = h;
  } catch (...) {
  }
}

void SystemMidiOutput::shortMessage(MidiHandle handle, std::uint32_t message) {
  try {
    std::lock_guard lock(mutex_);
    auto it = opened_.find(handle);
    if (it == opened_.end())
      return;
    const ShortMessage decoded = ShortMessage::unpack(message);
    if (it->second.synth)
      it->second.synth->send(decoded);
    else
      it->second.port->send(decoded);
  } catch (...) {
  }
}

void SystemMidiOutput::setVolume(VolumeTarget target, std::uint32_t volume) {
  try {
    std::lock_guard lock(mutex_);
    if (target.kind == VolumeTarget::Kind::Handle) {
      // A system port's volume is the port's own business.
      auto it = opened_.find(target.value);
      if (it == opened_.end() || !it->second.synth)
        return;
    } else if (target.value != 0) {
      return;
    }
    synthVolume_ = volume;
    auto synth = synth_.lock();
    if (!synth)
      return;
    if (target.kind == VolumeTarget::Kind::Handle)
      synth->setPortVolume(volume);
    else
      synth->setVolume(volume);
  } catch (...) {
  }
}

void SystemMidiOutput::close(MidiHandle handle) {
  try {
    std::unique_lock lock(mutex_);
    auto it = opened_.find(handle);
    if (it == opened_.end())
      return;
    Opened closing = std::move(it->second);
    opened_.erase(it);
    // Stopping audio and freeing the synthesizer take a moment: not under the lock.
    lock.unlock();
  } catch (...) {
  }
}

std::shared_ptr<BuiltinSynth> SystemMidiOutput::openSynth() const {
  std::lock_guard lock(mutex_);
  return synth_.lock();
}

} // namespace sonvirel
