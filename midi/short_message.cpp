#include "midi/short_message.h"

namespace sonvirel {

int ShortMessage::length() const {
  if (status < 0x80)
    return 0;
  switch (kindOf(status)) {
  case ProgramChange:
  case ChannelPressure:
    return 2;
  case System:
    break;
  default:
    return 3;
  }
  switch (status) {
  case 0xF1: // time code quarter frame
  case 0xF3: // song select
    return 2;
  case 0xF2: // song position
    return 3;
  case 0xF0: // a system exclusive message is never short
  case 0xF7:
    return 0;
  default:
    return 1;
  }
}

} // namespace sonvirel
