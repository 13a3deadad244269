#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>

class RtMidiOut;

namespace sonvirel::desktop {

// Points JACK, for this test and the programs it starts, at the tests' server, where the
// MIDI ports are. Empty when there is one, else why not.
std::string useTestsJackServer();

// A MIDI keyboard of the test's own on the tests' JACK server: an output port, through
// RtMidi as the program's ports are, that the program can play from. Destroying it
// closes its client, so the port goes as when a keyboard is unplugged.
class JackMidiKeys {
public:
  explicit JackMidiKeys(const std::string& clientName);
  ~JackMidiKeys();
  JackMidiKeys(const JackMidiKeys&) = delete;
  JackMidiKeys& operator=(const JackMidiKeys&) = delete;

  // Whether the port is there; send needs it.
  bool open() const { return out_ != nullptr; }
  void send(std::initializer_list<std::uint8_t> message);

private:
  std::unique_ptr<RtMidiOut> out_;
};

} // namespace sonvirel::desktop
