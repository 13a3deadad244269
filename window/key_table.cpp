#include "window/key_table.h"

#include "notation/black_keys.h"

namespace sonvirel {

QRect keyGeometry(int note) {
  const int left = KeyLeft.at(static_cast<std::size_t>(note - LowestNote));
  return isBlackKey(note) ? QRect(left, KeyTop, BlackKeyWidth, BlackKeyHeight)
                          : QRect(left, KeyTop, WhiteKeyWidth, WhiteKeyHeight);
}

QString keyName(int note) {
  static const char* const syllables[12] = {"Do", "Do",  "Re",  "Re", "Mi", "Fa",
                                            "Fa", "Sol", "Sol", "La", "La", "Si"};
  const int octave = (note - LowestNote) / 12 + 1;
  return QString("%1%2%3").arg(syllables[note % 12]).arg(octave).arg(isBlackKey(note) ? "d" : "");
}

QString keySpokenName(int note) {
  // The staff's names: A sharp is "B", as German notation writes it.
  static const char* const names[12] = {"C",   "Cis", "D",   "Dis", "E", "F",
                                        "Fis", "G",   "Gis", "A",   "B", "H"};
  return QString("%1%2 (%3)").arg(names[note % 12]).arg(note / 12 - 1).arg(note);
}

} // namespace sonvirel
