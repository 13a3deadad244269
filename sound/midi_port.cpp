#include "sound/midi_port.h"

#include <cstring>

namespace sonvirel {

std::vector<std::string> MidiPort::deviceNames() {
  std::vector<std::string> names;
  const unsigned count = midiOutput().deviceCount();
  for (unsigned device = 0; device < count; ++device) {
    MidiOutCaps caps;
    midiOutput().deviceCaps(device, caps);
    // A name of the full 32 bytes has no NUL and is taken whole.
    names.emplace_back(caps.productName, strnlen(caps.productName, sizeof caps.productName));
  }
  return names;
}

void MidiPort::open() {
  midiOutput().open(&handle_, 0);
  sendProgramChange(0);
}

void MidiPort::send(ShortMessage message) { midiOutput().shortMessage(handle_, message.pack()); }

void MidiPort::sendProgramChange(std::uint8_t program) {
  send({ShortMessage::ProgramChange, program, 0});
}

void MidiPort::setPortVolume(std::uint32_t volume) {
  midiOutput().setVolume(VolumeTarget::handle(handle_), volume);
}

void MidiPort::setDeviceVolume(StereoVolume volume) {
  midiOutput().setVolume(VolumeTarget::device(0), volume.pack());
}

void MidiPort::close() { midiOutput().close(handle_); }

} // namespace sonvirel
