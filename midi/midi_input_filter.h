#pragma once

#include "midi/short_message.h"

#include <cstdint>
#include <optional>
#include <span>

namespace sonvirel {

// Turns what a MIDI keyboard sends into the channel messages the program plays, on
// channel 1 whatever channel they came on. System messages (exclusive, common,
// realtime), stray data bytes and cut-off messages give nothing; a message that
// leaves out its status byte takes the last one (running status).
class MidiInputFilter {
public:
  std::optional<ShortMessage> take(std::span<const std::uint8_t> bytes);

private:
  std::uint8_t runningStatus_ = 0; // 0: none yet
};

} // namespace sonvirel
