#pragma once

#include "midi/midi_input.h"
#include "support/call_log.h"

#include <initializer_list>

namespace sonvirel::test {

// Input ports that exist as long as the test says: opening and closing go into the
// shared log ("input open NAME", "input close"), and play() hands bytes to the open
// port's receiver on the test's own thread, as the input's thread would.
class FakeMidiInput final : public MidiInput {
public:
  explicit FakeMidiInput(CallLog& log) : log_(log) {}

  std::vector<std::string> ports;

  std::vector<std::string> portNames() override { return ports; }
  bool open(const std::string& name, Receiver receiver) override;
  void close() override;

  bool isOpen() const { return static_cast<bool>(receiver_); }
  void play(std::initializer_list<std::uint8_t> bytes);

private:
  CallLog& log_;
  Receiver receiver_;
};

} // namespace sonvirel::test
