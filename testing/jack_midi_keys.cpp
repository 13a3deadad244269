#include "jack_midi_keys.h"

#include <RtMidi.h>

#include <cstdlib>
#include <vector>

namespace sonvirel::desktop {

std::string useTestsJackServer() {
  const char* server = std::getenv("SONVIREL_JACK_SERVER");
  if (!server || !*server)
    return "needs the tests' JACK server (with_servers.sh starts it)";
  setenv("JACK_DEFAULT_SERVER", server, 1);
  return {};
}

JackMidiKeys::JackMidiKeys(const std::string& clientName) {
  try {
    auto out = std::make_unique<RtMidiOut>(RtMidi::UNIX_JACK, clientName);
    out->openVirtualPort("out");
    out_ = std::move(out);
  } catch (const RtMidiError&) {
    // No JACK server: open() says so.
  }
}

JackMidiKeys::~JackMidiKeys() = default;

void JackMidiKeys::send(std::initializer_list<std::uint8_t> message) {
  std::vector<unsigned char> bytes(message.begin(), message.end());
  if (out_)
    out_->sendMessage(&bytes);
}

} // namespace sonvirel::desktop
