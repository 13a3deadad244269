#include "midi/system_midi_input.h"

namespace sonvirel {

SystemMidiInput::SystemMidiInput() = default;

ApiListers<RtMidiIn>& SystemMidiInput::listers() {
  // Connected on first use, not at start: the start waits for nothing of MIDI.
  if (!listers_)
    listers_.emplace(connectInputClient);
  return *listers_;
}

SystemMidiInput::~SystemMidiInput() { close(); }

std::vector<std::string> SystemMidiInput::portNames() { return joinedNames(listers().read()); }

bool SystemMidiInput::open(const std::string& name, Receiver receiver) {
  close();
  try {
    auto found = listers().clientFor(name, 0);
    if (!found)
      return false;
    auto& [in, port] = *found;
    {
      std::lock_guard lock(receiverMutex_);
      receiver_ = std::move(receiver);
    }
    in->ignoreTypes(true, true, true);
    in->setCallback(&SystemMidiInput::deliver, this);
    in->openPort(port, std::string(MidiClientName) + " input");
    if (!in->isPortOpen())
      return false;
    open_ = std::move(in);
    return true;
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
