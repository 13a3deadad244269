#include "sound/midi_port.h"

namespace sonvirel {

bool MidiPort::openDevice(unsigned device) {
  device_ = device;
  sounding_.clear();
  if (const std::optional<MidiHandle> opened = output_.open(device)) {
    opened_ = *opened;
    state_ = State::Open;
    return true;
  }
  state_ = State::OpenFailed;
  return false;
}

bool MidiPort::open(unsigned device) {
  const bool opened = openDevice(device);
  sendProgramChange(0);
  return opened;
}

bool MidiPort::switchTo(unsigned device) {
  // A note left on would hang on the old device for good.
  for (const std::set<std::uint8_t> notes = sounding_; std::uint8_t note : notes)
    send({ShortMessage::NoteOff, note, 0x7F});
  close();
  return openDevice(device);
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

void MidiPort::send(ShortMessage message) {
  const std::uint8_t kind = message.status & 0xF0;
  if (kind == ShortMessage::NoteOn && message.data2 > 0)
    sounding_.insert(message.data1);
  else if (kind == ShortMessage::NoteOff || kind == ShortMessage::NoteOn)
    sounding_.erase(message.data1);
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
  state_ = State::Closed;
}

} // namespace sonvirel
