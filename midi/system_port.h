#pragma once

#include "midi/short_message.h"

#include <memory>

class RtMidiOut;

namespace sonvirel {

// One opened MIDI output port of the system. Closing is destroying it.
class SystemPort {
public:
  explicit SystemPort(std::unique_ptr<RtMidiOut> out);
  ~SystemPort();
  SystemPort(const SystemPort&) = delete;
  SystemPort& operator=(const SystemPort&) = delete;

  // Sends the message with as many bytes as its status asks for; never throws.
  void send(ShortMessage message);

private:
  std::unique_ptr<RtMidiOut> out_;
};

} // namespace sonvirel
