#include "midi/system_port_list.h"

namespace sonvirel {

SystemPortList::SystemPortList() : listers_(connectOutputClient) {}

SystemPortList::~SystemPortList() = default;

std::vector<std::string> SystemPortList::names() { return joinedNames(listers_.read()); }

std::unique_ptr<SystemPort> SystemPortList::open(const std::string& name) {
  try {
    auto found = listers_.clientFor(name, 0);
    if (!found)
      return nullptr;
    auto& [out, port] = *found;
    out->openPort(port, std::string(MidiClientName) + " output");
    if (!out->isPortOpen())
      return nullptr;
    return std::make_unique<SystemPort>(std::move(out));
  } catch (...) {
    return nullptr;
  }
}

} // namespace sonvirel
