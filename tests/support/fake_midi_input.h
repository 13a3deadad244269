#pragma once

#include "midi/midi_input.h"
#include "support/call_log.h"

#include <cstdint>
#include <initializer_list>

namespace sonvirel::test {

// Input ports that exist as long as the test says: opening and closing go into the
// shared log ("input open NAME", "input close"), and play() hands bytes to the open
// port, which reads them as a system port does and hands the messages to its receiver
// on the test's own thread, as the input's thread would.
class FakeMidiInputs final : public MidiInputs {
public:
  explicit FakeMidiInputs(CallLog& log) : log_(log) {}

  std::vector<std::string> ports;

  std::vector<std::string> names() override { return ports; }
  std::unique_ptr<MidiInputPort> open(const std::string& name, Receiver receiver) override;

  bool isOpen() const { return open_ != nullptr; }
  void play(std::initializer_list<std::uint8_t> bytes);

private:
  class Port;
  CallLog& log_;
  Port* open_ = nullptr;
};

} // namespace sonvirel::test
