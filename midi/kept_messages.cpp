#include "midi/kept_messages.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace sonvirel {

void KeptMessages::keep(ShortMessage message) {
  const int kind = message.status & 0xF0;
  const bool noteOn = kind == ShortMessage::NoteOn && message.data2 > 0;
  const bool noteOff = kind == ShortMessage::NoteOff || (kind == ShortMessage::NoteOn && !noteOn);
  std::uint16_t& held = heldOns_[message.status & 0x0F][message.data1 & 0x7F];
  if (messages_.size() >= Limit && !(noteOff && held > 0))
    return;
  if (noteOn)
    ++held;
  else if (noteOff && held > 0)
    --held;
  messages_.push_back(message);
}

std::vector<ShortMessage> KeptMessages::take() {
  std::vector<ShortMessage> taken = std::exchange(messages_, {});
  for (auto& channel : heldOns_)
    std::fill(std::begin(channel), std::end(channel), 0);
  return taken;
}

} // namespace sonvirel
