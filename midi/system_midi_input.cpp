#include "midi/system_midi_input.h"

#include "midi/rtmidi_client.h"

namespace sonvirel {

SystemMidiInput::SystemMidiInput() = default;

RtMidiIn* SystemMidiInput::lister() {
  // Connected on first use, not at start: the start waits for nothing of MIDI.
  if (!listerTried_) {
    listerTried_ = true;
    for (RtMidi::Api api : MidiApis) {
      lister_ = connectInputClient(api);
      if (lister_) {
        api_ = api;
        break;
      }
    }
  }
  return lister_.get();
}

SystemMidiInput::~SystemMidiInput() { close(); }

std::vector<std::string> SystemMidiInput::portNames() {
  std::vector<std::string> names;
  RtMidiIn* const ports = lister();
  if (!ports)
    return names;
  try {
    const unsigned count = ports->getPortCount();
    for (unsigned i = 0; i < count; ++i)
      names.push_back(ports->getPortName(i));
  } catch (...) {
    names.clear();
  }
  return names;
}

bool SystemMidiInput::open(const std::string& name, Receiver receiver) {
  close();
  if (!lister())
    return false;
  try {
    std::unique_ptr<RtMidiIn> in = connectInputClient(api_);
    if (!in)
      return false;
    // Only a listed port: RtMidi's JACK side crashes opening one without a server.
    const unsigned count = in->getPortCount();
    for (unsigned i = 0; i < count; ++i) {
      if (in->getPortName(i) != name)
        continue;
      {
        std::lock_guard lock(receiverMutex_);
        receiver_ = std::move(receiver);
      }
      in->ignoreTypes(true, true, true);
      in->setCallback(&SystemMidiInput::deliver, this);
      in->openPort(i, std::string(MidiClientName) + " input");
      if (!in->isPortOpen())
        return false;
      open_ = std::move(in);
      return true;
    }
  } catch (...) {
  }
  return false;
}

void SystemMidiInput::close() {
  try {
    if (open_) {
      open_->cancelCallback();
      open_->closePort();
    }
  } catch (...) {
  }
  open_.reset(); // stops RtMidi's thread
  std::lock_guard lock(receiverMutex_);
  receiver_ = nullptr;
}

void SystemMidiInput::deliver(double, std::vector<unsigned char>* message, void* self) {
  auto* input = static_cast<SystemMidiInput*>(self);
  if (!message)
    return;
  std::lock_guard lock(input->receiverMutex_);
  if (input->receiver_)
    input->receiver_(std::span<const std::uint8_t>(message->data(), message->size()));
}

} // namespace sonvirel
