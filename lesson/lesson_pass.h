#pragma once

#include "lesson/mistake_bars.h"
#include "player/practice_choice.h"
#include "player/practice_result.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace sonvirel {

// One pass through a piece as the lesson record keeps it: one line of the file.
struct LessonPass {
  std::string when;      // local time, "2027-01-05 16:30:00"
  std::string title;     // UTF-8
  std::string pieceHash; // pieceHash of its notes
  std::string pupil;     // empty where no name was set
  std::string part;      // "Rechte Hand", "Linke Hand", "Beide Hände", or a track's name
  std::string way;       // "Warten" or "Im Takt"
  int tempoPercent = 100;
  std::optional<PracticeChoice::BarRange> bars; // the loop; none: the whole piece
  int rightFirstTry = 0;
  int notes = 0;
  std::int64_t ms = 0;
  std::vector<BarMistakes> mistakes; // in bar order
  friend bool operator==(const LessonPass&, const LessonPass&) = default;
};

struct PieceIdentity {
  std::string title;
  std::string hash;
};

// The pass that a play-along with these choices ended in.
LessonPass lessonPass(std::string when, const PieceIdentity& piece, const PracticeChoice& choice,
                      const PracticeResult& result);

// The local time now as the record writes it.
std::string localTimeNow();

// The part and the way as the record and the panel name them.
std::string partName(const PracticeChoice& choice);
std::string wayName(PracticeChoice::Way way);

} // namespace sonvirel
