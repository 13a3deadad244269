#pragma once

#include "midi/short_message.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace sonvirel {

// One open MIDI input; closing it is destroying it. While it lives, what it receives
// goes to its receiver as channel messages on channel 1, one at a time, on a thread of
// the input's own; once the destructor returns the receiver is not called any more.
class MidiInputPort {
public:
  virtual ~MidiInputPort() = default;
};

// The MIDI inputs the program can play from, by name.
class MidiInputs {
public:
  using Receiver = std::function<void(ShortMessage message)>;

  virtual ~MidiInputs() = default;
  // Every input's name, as it is now.
  virtual std::vector<std::string> names() = 0;
  // The first input of that name, open; null when none is there or it will not open.
  virtual std::unique_ptr<MidiInputPort> open(const std::string& name, Receiver receiver) = 0;
};

} // namespace sonvirel
