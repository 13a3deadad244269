#include "midi/rtmidi_client.h"

#include <iostream>

namespace sonvirel {
namespace {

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

template <typename Client> std::unique_ptr<Client> connectClient(RtMidi::Api api) {
  try {
    QuietCerr quiet;
    auto client = std::make_unique<Client>(api, MidiClientName);
    client->setErrorCallback(ignoreError, nullptr);
    return client;
  } catch (...) {
    // RtMidiError without an ALSA sequencer or a JACK server; anything else the same.
    return nullptr;
  }
}

} // namespace

std::unique_ptr<RtMidiOut> connectOutputClient(RtMidi::Api api) {
  return connectClient<RtMidiOut>(api);
}

std::unique_ptr<RtMidiIn> connectInputClient(RtMidi::Api api) {
  return connectClient<RtMidiIn>(api);
}

} // namespace sonvirel
