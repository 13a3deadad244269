#include "midi/system_midi_inputs.h"

#include "midi/midi_input_filter.h"

#include <mutex>

namespace sonvirel {
namespace {

class SystemInputPort final : public MidiInputPort {
public:
  explicit SystemInputPort(MidiInputs::Receiver receiver) : receiver_(std::move(receiver)) {}

  ~SystemInputPort() override {
    try {
      if (in_) {
        in_->cancelCallback();
        in_->closePort();
      }
    } catch (...) {
    }
    in_.reset(); // stops RtMidi's thread
    std::lock_guard lock(receiverMutex_);
    receiver_ = nullptr;
  }

  bool open(std::unique_ptr<RtMidiIn> in, unsigned port) {
    in->ignoreTypes(true, true, true);
    in->setCallback(&SystemInputPort::deliver, this);
    in->openPort(port, std::string(MidiClientName) + " input");
    if (!in->isPortOpen())
      return false;
    in_ = std::move(in);
    return true;
  }

private:
  static void deliver(double, std::vector<unsigned char>* bytes, void* self) {
    auto* port = static_cast<SystemInputPort*>(self);
    if (!bytes)
      return;
    std::lock_guard lock(port->receiverMutex_);
    if (!port->receiver_)
      return;
    if (const std::optional<ShortMessage> message =
            port->parser_.take(std::span<const std::uint8_t>(bytes->data(), bytes->size())))
      port->receiver_(*message);
  }

  std::unique_ptr<RtMidiIn> in_;
  std::mutex receiverMutex_; // held while a message is delivered
  MidiInputs::Receiver receiver_;
  MidiInputFilter parser_; // the input's thread's own
};

} // namespace

SystemMidiInputs::SystemMidiInputs() = default;

SystemMidiInputs::~SystemMidiInputs() = default;

ApiListers<RtMidiIn>& SystemMidiInputs::listers() {
  // Connected on first use, not at start: the start waits for nothing of MIDI.
  if (!listers_)
    listers_.emplace(connectInputClient);
  return *listers_;
}

std::vector<std::string> SystemMidiInputs::names() { return joinedNames(listers().read()); }

std::unique_ptr<MidiInputPort> SystemMidiInputs::open(const std::string& name, Receiver receiver) {
  try {
    auto found = listers().clientFor(name, 0);
    if (!found)
      return nullptr;
    auto& [in, index] = *found;
    auto port = std::make_unique<SystemInputPort>(std::move(receiver));
    if (port->open(std::move(in), index))
      return port;
  } catch (...) {
  }
  return nullptr;
}

} // namespace sonvirel
