#pragma once

#include <array>

// Where things are in the window, as its definition places them: what a user aims
// at. Client-area pixels.
namespace sonvirel::desktop::layout {

struct Rect {
  int x, y, width, height;
  int centreX() const { return x + width / 2; }
  int centreY() const { return y + height / 2; }
};

inline constexpr Rect Keyboard{34, 280, 866, 162};
inline constexpr int KeyTop = 21; // within the panel
// The frequency readout, within the panel: it shows e.g. "2093 Hz".
inline constexpr Rect FrequencyReadout{808, 4, 44, 14};
inline constexpr Rect ToneButton{592, 456, 129, 25};     // "Ton ausgeben"
inline constexpr Rect PlayStopButton{744, 456, 153, 25}; // "Melodie spielen" / "Stop"
inline constexpr Rect FrequencyEdit{656, 496, 49, 22};
inline constexpr Rect BalanceBar{428, 486, 117, 30};
inline constexpr Rect MuteButton{552, 458, 17, 17};   // "M"
inline constexpr Rect CentreButton{552, 487, 17, 17}; // "II"
inline constexpr Rect MelodyList{740, 488, 161, 88};

// The instrument options: three columns of five, filled down each column.
inline constexpr Rect InstrumentGroup{32, 448, 329, 126};
inline Rect instrumentOption(int index) {
  return {InstrumentGroup.x + 8 + (index / 5) * 107, InstrumentGroup.y + 16 + (index % 5) * 21, 105,
          21};
}

// The keyboard as its layout draws it, written out here apart from the program's own
// table so that a slip in either shows: the k-th white key from the left starts at 24 k
// (25 wide, neighbours share their outline column); the black keys, 17 wide, at these
// places from note 37 up.
inline constexpr int WhiteKeyWidth = 25, WhiteKeyHeight = 120;
inline constexpr int BlackKeyWidth = 17, BlackKeyHeight = 73;
inline constexpr std::array<int, 25> BlackKeyLefts = {17,  40,  87,  111, 135, 183, 207, 255, 279,
                                                      303, 352, 375, 423, 447, 471, 519, 543, 591,
                                                      615, 639, 687, 711, 760, 785, 809};

inline bool isBlackKey(int note) {
  const int pitchClass = note % 12;
  return pitchClass == 1 || pitchClass == 3 || pitchClass == 6 || pitchClass == 8 ||
         pitchClass == 10;
}

// A key's rectangle in the client area, notes 36..96.
inline Rect keyRect(int note) {
  int whites = 0, blacks = 0;
  for (int below = 36; below < note; ++below)
    ++(isBlackKey(below) ? blacks : whites);
  if (isBlackKey(note))
    return {Keyboard.x + BlackKeyLefts[std::size_t(blacks)], Keyboard.y + KeyTop, BlackKeyWidth,
            BlackKeyHeight};
  return {Keyboard.x + 24 * whites, Keyboard.y + KeyTop, WhiteKeyWidth, WhiteKeyHeight};
}

// Where a user presses a key: a white key below the black ones, a black key halfway down.
inline void keyPoint(int note, int& x, int& y) {
  const Rect key = keyRect(note);
  x = key.centreX();
  y = key.y + (isBlackKey(note) ? key.height / 2 : key.height - 15);
}

} // namespace sonvirel::desktop::layout
