#include "midi/system_port_list.h"

#include <iostream>
#include <optional>

namespace sonvirel {
namespace {

constexpr const char* ClientName = "Sonvirel";

void ignoreError(RtMidiError::Type, const std::string&, void*) {}

// RtMidi reports to std::cerr until it has an error callback, and a constructor
// reports before one can be set.
class QuietCerr {
public:
  QuietCerr() : saved_(std::cerr.rdbuf(nullptr)) {}
  ~QuietCerr() {
    std::cerr.rdbuf(saved_);
    std::cerr.clear();
  }
  QuietCerr(const QuietCerr&) = delete;
  QuietCerr& operator=(const QuietCerr&) = delete;

private:
  std::streambuf* saved_;
};

} // namespace

SystemPortList::SystemPortList() {
  for (RtMidi::Api api : {RtMidi::LINUX_ALSA, RtMidi::UNIX_JACK}) {
    lister_ = connect(api);
    if (lister_) {
      api_ = api;
      break;
    }
  }
}

SystemPortList::~SystemPortList() = default;

std::unique_ptr<RtMidiOut> SystemPortList::connect(RtMidi::Api api) const {
  try {
    QuietCerr quiet;
    auto out = std::make_unique<RtMidiOut>(api, ClientName);
    out->setErrorCallback(ignoreError, nullptr);
    return out;
  } catch (...) {
    // RtMidiError without an ALSA sequencer; anything else counts the same.
    return nullptr;
  }
}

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
    std::unique_ptr<RtMidiOut> out = connect(api_);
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
    out->openPort(*port, std::string(ClientName) + " output");
    if (!out->isPortOpen())
      return nullptr;
    return std::make_unique<SystemPort>(std::move(out));
  } catch (...) {
    return nullptr;
  }
}

} // namespace sonvirel
