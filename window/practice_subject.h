#pragma once

#include "player/practice_check.h"
#include "player/practice_choice.h"
#include "player/practice_speed.h"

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

// Where the panel reads the piece and sends the choice: the core, behind the window.
class PracticeSubject {
public:
  virtual ~PracticeSubject() = default;
  virtual PracticePiece piece() = 0;
  virtual PracticeChoice choice() = 0;
  // Why the choice is refused; the choice in effect then stays.
  virtual std::optional<PracticeRefusal> choose(const PracticeChoice& choice) = 0;
  // Whether "Melodie spielen" plays along with the pupil ("Mitspielen").
  virtual bool playsAlong() = 0;
  virtual void playAlong(bool on) = 0;
  // The speed the piece plays at with the choice in effect and the tone length.
  virtual PracticeSpeed speed() = 0;
};

} // namespace sonvirel
