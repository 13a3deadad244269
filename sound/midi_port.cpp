#include "sound/midi_port.h"

namespace sonvirel {

bool MidiPort::openDevice(unsigned device) {
  device_ = device;
  for (std::atomic<bool>& note : sounding_)
    note.store(false);
  if (const std::optional<MidiHandle> opened = output_.open(device)) {
    opened_ = *opened;
    enter(State::Open);
    return true;
  }
  enter(State::OpenFailed);
  return false;
}

bool MidiPort::open(unsigned device) {
  const bool opened = openDevice(device);
  sendProgramChange(0);
  return opened;
}

bool MidiPort::switchTo(unsigned device) {
  // A note left on would hang on the old device for good.
  for (std::size_t note = 0; note < sounding_.size(); ++note) {
    if (sounding_[note].load())
      send({ShortMessage::NoteOff, static_cast<std::uint8_t>(note), 0x7F});
  }
  close();
  return openDevice(device);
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

void MidiPort::send(ShortMessage message) {
  const std::uint8_t kind = message.status & 0xF0;
  if (kind == ShortMessage::NoteOn || kind == ShortMessage::NoteOff)
    sounding_[message.data1 & 0x7F].store(kind == ShortMessage::NoteOn && message.data2 > 0);
  output_.send(target(), message);
}

void MidiPort::sendProgramChange(std::uint8_t program) {
  send({ShortMessage::ProgramChange, program, 0});
}

void MidiPort::setPortVolume(std::uint16_t volume) {
  output_.setVolume(VolumeTarget::handle(target()), {volume, 0});
}

void MidiPort::setDeviceVolume(StereoVolume volume) {
  output_.setVolume(VolumeTarget::device(device_), volume);
}

void MidiPort::close() {
  output_.close(target());
  enter(State::Closed);
}

} // namespace sonvirel
