#include "midi/system_port.h"

#include "midi/general_midi_volume.h"

#include <RtMidi.h>

namespace sonvirel {

SystemPort::SystemPort(std::unique_ptr<RtMidiOut> out) : out_(std::move(out)) {}

SystemPort::~SystemPort() = default;

void SystemPort::send(ShortMessage message) {
  const int length = message.length();
  if (length == 0)
    return;
  const unsigned char bytes[3] = {message.status, message.data1, message.data2};
  try {
    out_->sendMessage(bytes, static_cast<std::size_t>(length));
  } catch (...) {
    // A port that went away simply stays silent.
  }
}

void SystemPort::setVolume(StereoVolume volume) {
  for (const ShortMessage& message : GeneralMidiVolume::of(volume).messages())
    send(message);
}

} // namespace sonvirel
