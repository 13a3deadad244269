#pragma once

#include "player/practice_choice.h"

#include <optional>
#include <string>
#include <vector>

namespace sonvirel {

// What the "Üben" panel knows of the chosen piece.
struct PracticePiece {
  std::string key;   // which piece, for the panel's memory: never shown
  std::string title; // UTF-8, as the melody list names it
  // The bars as printed; none (lastBar < firstBar) where the piece has no bars.
  int firstBar = 1;
  int lastBar = 0;
  std::vector<std::string> tracks; // a file's tracks by name; none for a built-in melody
  bool hasBars() const { return lastBar >= firstBar; }
};

// The speed a choice plays at, with the tone length on top.
struct PracticeSpeedShown {
  double beatsPerMinute = 0;
  int percentOfOwn = 100;
};

// Where the panel reads the piece and sends the choice: the core, behind the window.
class PracticeSubject {
public:
  virtual ~PracticeSubject() = default;
  virtual PracticePiece piece() = 0;
  virtual PracticeChoice choice() = 0;
  // The German reason where the choice is refused; the choice in effect then stays.
  virtual std::optional<std::string> choose(const PracticeChoice& choice) = 0;
  virtual PracticeSpeedShown speed(const PracticeChoice& choice) = 0;
};

} // namespace sonvirel
