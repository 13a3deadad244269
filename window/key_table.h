#pragma once

#include "notation/note_number.h"

#include <QRect>
#include <QString>
#include <array>

namespace sonvirel {

// Left edge of each key within the keyboard panel, by note 36..96. The black keys do
// not all sit at the same offset within their octave, so the table is written out.
inline constexpr std::array<int, 61> KeyLeft = {
    0,   17,  24,  40,  48,  72,  87,  96,  111, 120, 135, 144, // 36..47
    168, 183, 192, 207, 216, 240, 255, 264, 279, 288, 303, 312, // 48..59
    336, 352, 360, 375, 384, 408, 423, 432, 447, 456, 471, 480, // 60..71
    504, 519, 528, 543, 552, 576, 591, 600, 615, 624, 639, 648, // 72..83
    672, 687, 696, 711, 720, 744, 760, 768, 785, 792, 809, 816, // 84..95
    840};                                                       // 96

inline constexpr int KeyTop = 21;
inline constexpr int WhiteKeyWidth = 25, WhiteKeyHeight = 120;
inline constexpr int BlackKeyWidth = 17, BlackKeyHeight = 73;

// Where the key of the note lies within the keyboard panel.
QRect keyGeometry(int note);

// Do1 .. Do6 by solfege and octave; a black key is named after the natural below it
// with the suffix "d" (Do1d is 37).
QString keyName(int note);

// What a screen reader says for the key: the German note name as the staff writes it,
// with the octave (middle C is C4) and the note number: "C4 (60)", "Cis4 (61)", "B4 (70)".
QString keySpokenName(int note);

} // namespace sonvirel
