#pragma once

#include "notation/note_number.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace sonvirel {

// One key of the computer keyboard as the window system reports it: the xkb keycode
// (X11 and Wayland; 0 where the platform gives none) and Qt's key code.
struct ComputerKey {
  std::uint32_t scanCode = 0;
  int key = 0;
};

// Two rows of letter keys as a piano, by their place on the keyboard as VMPK lays them
// out: the row from Z (Y on a German keyboard) plays from the base C, the row from Q
// an octave higher; the digits above them are the black keys. F2 and F3 move both
// rows down and up an octave. The place comes from the keycode, so every layout plays
// the same shape; without a keycode, Qt's key code of a US layout stands in.
// Keeps which keys are down and the note each one holds.
class ComputerKeyboard {
public:
  static constexpr int FirstBase = 48;
  static constexpr int LowestBase = 36;
  static constexpr int HighestBase = 84;

  // The keys, lower row then upper row, each with its offset from the base C and the
  // captions a US and a German keyboard print on it.
  struct Place {
    std::uint32_t scanCode;
    int key;
    int offset;
    std::string_view caption;
    std::string_view germanCaption;
  };
  static const std::vector<Place>& places();

  enum class Octave { None, Down, Up };
  static Octave octaveKey(ComputerKey key);
  // The offset from the base C of a note key, if it is one.
  static std::optional<int> offsetOf(ComputerKey key);

  int base() const { return base_; }
  // False at the end of the range.
  bool shiftOctave(Octave direction);

  // A note key goes down: the note to start, if it lies on the keyboard (36 to 96) and
  // no other key holds it already. A key already down starts nothing.
  std::optional<NoteNumber> press(ComputerKey key);
  // A key comes up: the note to stop, once no key holds it any more. The note is the
  // one the key started, whatever the octave is now.
  std::optional<NoteNumber> release(ComputerKey key);
  // Every note still held, each once; afterwards no key is down.
  std::vector<NoteNumber> releaseAll();
  bool isDown(ComputerKey key) const;

private:
  static std::uint32_t identity(ComputerKey key);
  int holders(NoteNumber note) const;
  struct Down {
    std::uint32_t key; // identity()
    NoteNumber note;
  };
  std::vector<Down>::const_iterator find(ComputerKey key) const;

  int base_ = FirstBase;
  std::vector<Down> down_; // in the order pressed
};

} // namespace sonvirel
