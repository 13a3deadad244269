#pragma once

#include "sound/midi/midi_output.h"
#include "sound/midi/short_message.h"
#include "sound/midi/stereo_volume.h"

#include <cstdint>
#include <string>
#include <vector>

namespace sonvirel {

// The program's one output port: device 0, opened once at start and closed at the end.
// Results of the calls are never examined; without a device the program is silent.
class MidiPort {
public:
  // Every output device's product name, in identifier order.
  std::vector<std::string> deviceNames();
  // Opens device 0 and selects program 0 on it.
  void open();
  void send(ShortMessage message);
  void sendProgramChange(std::uint8_t program);
  // Volume of the open port; callers pass 0..65535 (the right word stays 0).
  void setPortVolume(std::uint32_t volume);
  // Volume of device 0.
  void setDeviceVolume(StereoVolume volume);
  void close();

private:
  // Not cleared by the close: a later call goes to the handle it had.
  MidiHandle handle_ = 0;
};

} // namespace sonvirel
