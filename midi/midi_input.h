#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace sonvirel {

// The MIDI inputs the program can play from, by name. What an open port receives goes
// to the receiver on a thread of the input's own, one message at a time.
class MidiInput {
public:
  using Receiver = std::function<void(std::span<const std::uint8_t> message)>;

  virtual ~MidiInput() = default;
  // Every input port's name, as it is now.
  virtual std::vector<std::string> portNames() = 0;
  // Closes the open port, if any, and opens the first of that name; false when none
  // is there or it will not open.
  virtual bool open(const std::string& name, Receiver receiver) = 0;
  // After it returns, the receiver is not called any more.
  virtual void close() = 0;
};

} // namespace sonvirel
