#include "window/computer_keyboard.h"

#include "notation/note_number.h"

#include <QtCore/qnamespace.h>
#include <algorithm>

namespace sonvirel {
namespace {

// xkb keycodes are the Linux input codes plus 8.
constexpr std::uint32_t xkb(std::uint32_t evdev) { return evdev + 8; }

// Qt's key codes of a US keyboard's keys that stand in without a keycode; the upper
// bit keeps them apart from keycodes.
constexpr std::uint32_t KeyIdentity = 0x80000000u;

} // namespace

const std::vector<ComputerKeyboard::Place>& ComputerKeyboard::places() {
  static const std::vector<Place> table = {
      // Lower row: C to E of the base octave and the next.
      {xkb(44), Qt::Key_Z, 0, "Z", "Y"},
      {xkb(31), Qt::Key_S, 1, "S", "S"},
      {xkb(45), Qt::Key_X, 2, "X", "X"},
      {xkb(32), Qt::Key_D, 3, "D", "D"},
      {xkb(46), Qt::Key_C, 4, "C", "C"},
      {xkb(47), Qt::Key_V, 5, "V", "V"},
      {xkb(34), Qt::Key_G, 6, "G", "G"},
      {xkb(48), Qt::Key_B, 7, "B", "B"},
      {xkb(35), Qt::Key_H, 8, "H", "H"},
      {xkb(49), Qt::Key_N, 9, "N", "N"},
      {xkb(36), Qt::Key_J, 10, "J", "J"},
      {xkb(50), Qt::Key_M, 11, "M", "M"},
      {xkb(51), Qt::Key_Comma, 12, ",", ","},
      {xkb(38), Qt::Key_L, 13, "L", "L"},
      {xkb(52), Qt::Key_Period, 14, ".", "."},
      {xkb(39), Qt::Key_Semicolon, 15, ";", "Ö"},
      {xkb(53), Qt::Key_Slash, 16, "/", "-"},
      // Upper row: C to G an octave higher and the next.
      {xkb(16), Qt::Key_Q, 12, "Q", "Q"},
      {xkb(3), Qt::Key_2, 13, "2", "2"},
      {xkb(17), Qt::Key_W, 14, "W", "W"},
      {xkb(4), Qt::Key_3, 15, "3", "3"},
      {xkb(18), Qt::Key_E, 16, "E", "E"},
      {xkb(19), Qt::Key_R, 17, "R", "R"},
      {xkb(6), Qt::Key_5, 18, "5", "5"},
      {xkb(20), Qt::Key_T, 19, "T", "T"},
      {xkb(7), Qt::Key_6, 20, "6", "6"},
      {xkb(21), Qt::Key_Y, 21, "Y", "Z"},
      {xkb(8), Qt::Key_7, 22, "7", "7"},
      {xkb(22), Qt::Key_U, 23, "U", "U"},
      {xkb(23), Qt::Key_I, 24, "I", "I"},
      {xkb(10), Qt::Key_9, 25, "9", "9"},
      {xkb(24), Qt::Key_O, 26, "O", "O"},
      {xkb(11), Qt::Key_0, 27, "0", "0"},
      {xkb(25), Qt::Key_P, 28, "P", "P"},
      {xkb(26), Qt::Key_BracketLeft, 29, "[", "Ü"},
      {xkb(13), Qt::Key_Equal, 30, "=", "´"},
      {xkb(27), Qt::Key_BracketRight, 31, "]", "+"},
  };
  return table;
}

ComputerKeyboard::Octave ComputerKeyboard::octaveKey(ComputerKey key) {
  if (key.scanCode != 0) {
    if (key.scanCode == xkb(60))
      return Octave::Down;
    if (key.scanCode == xkb(61))
      return Octave::Up;
    return Octave::None;
  }
  if (key.key == Qt::Key_F2)
    return Octave::Down;
  if (key.key == Qt::Key_F3)
    return Octave::Up;
  return Octave::None;
}

std::optional<int> ComputerKeyboard::offsetOf(ComputerKey key) {
  for (const Place& place : places())
    if (key.scanCode != 0 ? place.scanCode == key.scanCode : place.key == key.key)
      return place.offset;
  return std::nullopt;
}

bool ComputerKeyboard::shiftOctave(Octave direction) {
  const int next = base_ + (direction == Octave::Up ? 12 : direction == Octave::Down ? -12 : 0);
  if (next == base_ || next < LowestBase || next > HighestBase)
    return false;
  base_ = next;
  return true;
}

std::uint32_t ComputerKeyboard::identity(ComputerKey key) {
  return key.scanCode != 0 ? key.scanCode : (KeyIdentity | static_cast<std::uint32_t>(key.key));
}

int ComputerKeyboard::holders(NoteNumber note) const {
  return static_cast<int>(
      std::count_if(down_.begin(), down_.end(), [note](const Down& d) { return d.note == note; }));
}

std::vector<ComputerKeyboard::Down>::const_iterator ComputerKeyboard::find(ComputerKey key) const {
  return std::find_if(down_.begin(), down_.end(),
                      [id = identity(key)](const Down& d) { return d.key == id; });
}

bool ComputerKeyboard::isDown(ComputerKey key) const { return find(key) != down_.end(); }

std::optional<NoteNumber> ComputerKeyboard::press(ComputerKey key) {
  const std::optional<int> offset = offsetOf(key);
  if (!offset || isDown(key))
    return std::nullopt;
  const int note = base_ + *offset;
  if (note < LowestNote || note > HighestNote)
    return std::nullopt;
  const auto held = static_cast<NoteNumber>(note);
  const bool alreadyHeld = holders(held) > 0;
  down_.push_back({identity(key), held});
  if (alreadyHeld)
    return std::nullopt;
  return held;
}

std::optional<NoteNumber> ComputerKeyboard::release(ComputerKey key) {
  const auto found = find(key);
  if (found == down_.end())
    return std::nullopt;
  const NoteNumber note = found->note;
  down_.erase(found);
  if (holders(note) > 0)
    return std::nullopt;
  return note;
}

std::vector<NoteNumber> ComputerKeyboard::releaseAll() {
  std::vector<NoteNumber> notes;
  for (const Down& d : down_)
    if (std::find(notes.begin(), notes.end(), d.note) == notes.end())
      notes.push_back(d.note);
  down_.clear();
  return notes;
}

} // namespace sonvirel
