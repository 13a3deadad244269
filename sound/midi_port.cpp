#include "sound/midi_port.h"

namespace sonvirel {

void MidiPort::open() {
  if (const std::optional<MidiHandle> opened = output_.open(0)) {
    opened_ = *opened;
    enter(State::Open);
  } else {
    enter(State::OpenFailed);
  }
  sendProgramChange(0);
}

void MidiPort::enter(State state) {
  state_ = state;
  target_.store(handleFor(state));
}

MidiHandle MidiPort::handleFor(State state) const {
  switch (state) {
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
  enter(State::Closed);
}

} // namespace sonvirel
