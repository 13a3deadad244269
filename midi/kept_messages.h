#pragma once

#include "midi/short_message.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace sonvirel {

// Messages kept, in order, until what they are for is ready. A flood (a MIDI keyboard's
// while a soundfont loads) must not grow without bound: past the limit only note-offs
// of kept note-ons are kept, so that nothing hangs. Not thread-safe.
class KeptMessages {
public:
  static constexpr std::size_t Limit = 4096;

  void keep(ShortMessage message);
  // Everything kept, in order; nothing is kept afterwards.
  std::vector<ShortMessage> take();

private:
  std::vector<ShortMessage> messages_;
  std::uint16_t heldOns_[16][128] = {}; // kept note-ons per channel and key, not yet off
};

} // namespace sonvirel
