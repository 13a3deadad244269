#include "midi/system_port_list.h"

#include "midi/rtmidi_client.h"

#include <optional>

namespace sonvirel {

SystemPortList::SystemPortList() {
  for (RtMidi::Api api : MidiApis) {
    lister_ = connectOutputClient(api);
    if (lister_) {
      api_ = api;
      break;
    }
  }
}

SystemPortList::~SystemPortList() = default;

std::vector<std::string> SystemPortList::names() {
  std::vector<std::string> names;
  if (!lister_)
    return names;
  try {
    const unsigned count = lister_->getPortCount();
    for (unsigned i = 0; i < count; ++i)
      names.push_back(lister_->getPortName(i));
  } catch (...) {
    names.clear();
  }
  return names;
}

std::unique_ptr<SystemPort> SystemPortList::open(const std::string& name, std::size_t index) {
  if (!lister_)
    return nullptr;
  try {
    std::unique_ptr<RtMidiOut> out = connectOutputClient(api_);
    if (!out)
      return nullptr;
    // The list may have changed since it was read: go by the name.
    const unsigned count = out->getPortCount();
    std::optional<unsigned> port;
    if (index < count && out->getPortName(static_cast<unsigned>(index)) == name)
      port = static_cast<unsigned>(index);
    for (unsigned i = 0; !port && i < count; ++i) {
      if (out->getPortName(i) == name)
        port = i;
    }
    // Only a listed port: RtMidi's JACK side crashes opening one without a server.
    if (!port)
      return nullptr;
    out->openPort(*port, std::string(MidiClientName) + " output");
    if (!out->isPortOpen())
      return nullptr;
    return std::make_unique<SystemPort>(std::move(out));
  } catch (...) {
    return nullptr;
  }
}

} // namespace sonvirel
