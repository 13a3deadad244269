#pragma once

#include "midi/api_ports.h"
#include "midi/system_port.h"

#include <RtMidi.h>

#include <memory>
#include <string>
#include <vector>

namespace sonvirel {

// The system's MIDI output ports: the ALSA sequencer's, then JACK's. A machine with
// neither simply has none. Nothing here throws.
class SystemPortList {
public:
  SystemPortList();
  ~SystemPortList();
  SystemPortList(const SystemPortList&) = delete;
  SystemPortList& operator=(const SystemPortList&) = delete;

  // The ports' names as the system has them now.
  std::vector<std::string> names();
  // Opens the first port of that name; null when it is gone or will not open.
  std::unique_ptr<SystemPort> open(const std::string& name);

private:
  ApiListers<RtMidiOut> listers_;
};

} // namespace sonvirel
