#include "sound/midi_port.h"

namespace sonvirel {

void MidiPort::open() {
  if (const std::optional<MidiHandle> opened = output_.open(0)) {
    opened_ = *opened;
    state_ = State::Open;
  } else {
    state_ = State::OpenFailed;
  }
  sendProgramChange(0);
}

MidiHandle MidiPort::target() const {
  switch (state_) {
  case State::Open:
  case State::Closed:
    return opened_;
  case State::NotOpened:
  case State::OpenFailed:
    break;
  }
  return NoHandle;
}

void MidiPort::send(ShortMessage message) { output_.send(target(), message); }

void MidiPort::sendProgramChange(std::uint8_t program) {
  send({ShortMessage::ProgramChange, program, 0});
}

void MidiPort::setPortVolume(std::uint16_t volume) {
  output_.setVolume(VolumeTarget::handle(target()), {volume, 0});
}

void MidiPort::setDeviceVolume(StereoVolume volume) {
  output_.setVolume(VolumeTarget::device(0), volume);
}

void MidiPort::close() {
  output_.close(target());
  state_ = State::Closed;
}

} // namespace sonvirel
