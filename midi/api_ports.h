#pragma once

#include "midi/rtmidi_client.h"

#include <RtMidi.h>

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace sonvirel {

// The ports one API lists, in its order.
struct ApiPortNames {
  RtMidi::Api api;
  std::vector<std::string> names;
};

// A port as its API knows it.
struct ApiPort {
  RtMidi::Api api;
  unsigned index;
};

// Every API's ports in one list, in MidiApis order. A machine with an ALSA sequencer
// and a JACK server has MIDI on both, and a keyboard may be on either.
std::vector<std::string> joinedNames(const std::vector<ApiPortNames>& lists);

// The port of that name: the one at index in the joined list while it still has that
// name, else the first of that name; nothing when no port has it.
std::optional<ApiPort> findApiPort(const std::vector<ApiPortNames>& lists, const std::string& name,
                                   std::size_t index);

// One client per API that is there, kept for listing. Nothing here throws.
template <typename Client> class ApiListers {
public:
  using Connect = std::unique_ptr<Client> (*)(RtMidi::Api);

  explicit ApiListers(Connect connect) : connect_(connect) {
    for (RtMidi::Api api : MidiApis) {
      if (std::unique_ptr<Client> client = connect(api))
        listers_.emplace_back(api, std::move(client));
    }
  }

  bool empty() const { return listers_.empty(); }

  // The names as each API has them now; an API that fails to list has none.
  std::vector<ApiPortNames> read() {
    std::vector<ApiPortNames> lists;
    for (auto& [api, client] : listers_)
      lists.push_back({api, namesOf(*client)});
    return lists;
  }

  // A fresh client on the port's API, and the port's index there now: the list may
  // have changed since it was read. Nothing when the port is gone. Only a listed port
  // may be opened: RtMidi's JACK side crashes opening one without a server.
  std::optional<std::pair<std::unique_ptr<Client>, unsigned>> clientFor(const std::string& name,
                                                                        std::size_t index) {
    const std::optional<ApiPort> port = findApiPort(read(), name, index);
    if (!port)
      return std::nullopt;
    std::unique_ptr<Client> client = connect_(port->api);
    if (!client)
      return std::nullopt;
    const std::vector<std::string> now = namesOf(*client);
    const std::optional<ApiPort> there = findApiPort({{port->api, now}}, name, port->index);
    if (!there)
      return std::nullopt;
    return std::make_pair(std::move(client), there->index);
  }

private:
  static std::vector<std::string> namesOf(Client& client) {
    std::vector<std::string> names;
    try {
      const unsigned count = client.getPortCount();
      for (unsigned i = 0; i < count; ++i)
        names.push_back(client.getPortName(i));
    } catch (...) {
      names.clear();
    }
    return names;
  }

  Connect connect_;
  std::vector<std::pair<RtMidi::Api, std::unique_ptr<Client>>> listers_;
};

} // namespace sonvirel
