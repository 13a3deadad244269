#pragma once

#include <cstdint>

namespace sonvirel {

// A MIDI key number. Every sounding path stays within the keyboard's range.
using NoteNumber = std::uint8_t;

inline constexpr int LowestNote = 36;
inline constexpr int HighestNote = 96;

constexpr bool isKeyboardNote(int note) { return note >= LowestNote && note <= HighestNote; }

} // namespace sonvirel
