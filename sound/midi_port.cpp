#include "sound/midi_port.h"

#include <utility>

namespace sonvirel {
namespace {

// Where nothing is open: every call goes nowhere.
class NullPort final : public MidiOutputPort {
public:
  void send(ShortMessage) override {}
  void setVolume(StereoVolume) override {}
};

} // namespace

MidiPort::MidiPort(MidiOutputs& outputs) : outputs_(outputs), port_(std::make_unique<NullPort>()) {}

MidiPort::~MidiPort() = default;

void MidiPort::replace(std::unique_ptr<MidiOutputPort> port) {
  std::unique_ptr<MidiOutputPort> closing;
  {
    std::lock_guard lock(mutex_);
    closing = std::exchange(port_, port ? std::move(port) : std::make_unique<NullPort>());
  }
}

bool MidiPort::openOutput(const std::string& name) {
  for (std::atomic<bool>& note : sounding_)
    note.store(false);
  std::unique_ptr<MidiOutputPort> opened = outputs_.open(name);
  const bool ok = opened != nullptr;
  replace(std::move(opened));
  return ok;
}

bool MidiPort::open(const std::string& name) {
  const bool opened = openOutput(name);
  sendProgramChange(0);
  return opened;
}

bool MidiPort::switchTo(const std::string& name) {
  // A note left on would hang on the old output for good.
  for (std::size_t note = 0; note < sounding_.size(); ++note) {
    if (sounding_[note].load())
      send({ShortMessage::NoteOff, static_cast<std::uint8_t>(note), 0x7F});
  }
  close();
  return openOutput(name);
}

void MidiPort::send(ShortMessage message) {
  const std::uint8_t kind = message.status & 0xF0;
  // Channel 1's notes are the ones a switch ends; a click on the percussion channel
  // ends by itself.
  if ((kind == ShortMessage::NoteOn || kind == ShortMessage::NoteOff) &&
      (message.status & 0x0F) == 0)
    sounding_[message.data1 & 0x7F].store(kind == ShortMessage::NoteOn && message.data2 > 0);
  std::lock_guard lock(mutex_);
  port_->send(message);
}

void MidiPort::sendProgramChange(std::uint8_t program) {
  send({ShortMessage::ProgramChange, program, 0});
}

void MidiPort::setVolume(StereoVolume volume) {
  std::lock_guard lock(mutex_);
  port_->setVolume(volume);
}

bool MidiPort::ready() {
  std::lock_guard lock(mutex_);
  return port_->ready();
}

void MidiPort::close() { replace(nullptr); }

} // namespace sonvirel
