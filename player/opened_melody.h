#pragma once

#include "notation/tune.h"

#include <QString>
#include <string>
#include <vector>

namespace sonvirel {

// A melody the user opened from a file: a melody script, played by the script
// interpreter as the built-in ones are, or the notes of a MIDI file.
struct OpenedMelody {
  QString path;
  std::string title;                    // UTF-8: the file's track name, else the file's name
  std::vector<std::string> scriptLines; // a script; empty for a MIDI file
  Tune tune;                            // a MIDI file's notes
  int notesMoved = 0;                   // outside the keyboard, moved by octaves

  bool isScript() const { return !scriptLines.empty(); }
};

} // namespace sonvirel
