#pragma once

#include "notation/note_number.h"

#include <cstdint>

namespace sonvirel {

// What the screen shows of a sounding note: its key, its head on the staff and its
// frequency. Each call paints at the next repaint; the message pump lets that happen.
class NoteDisplay {
public:
  virtual ~NoteDisplay() = default;
  virtual void showKey(NoteNumber note, bool sounding) = 0;
  virtual void showStaffHead(NoteNumber note, bool sounding) = 0;
  virtual void showFrequency(std::int64_t hz) = 0;
};

} // namespace sonvirel
