#include "lesson/lesson_pass.h"

namespace sonvirel {

std::string partName(const PracticeChoice& choice) {
  switch (choice.hand) {
  case PracticeChoice::Hand::Right:
    return "Rechte Hand";
  case PracticeChoice::Hand::Left:
    return "Linke Hand";
  case PracticeChoice::Hand::Both:
    return "Beide Hände";
  case PracticeChoice::Hand::Track:
    return choice.track;
  }
  return {};
}

std::string wayName(PracticeChoice::Way way) {
  return way == PracticeChoice::Way::InTime ? "Im Takt" : "Warten";
}

LessonPass lessonPass(std::string when, const PieceIdentity& piece, const PracticeChoice& choice,
                      const PracticeResult& result) {
  return {std::move(when),      piece.title,         piece.hash,          choice.pupil,
          partName(choice),     wayName(choice.way), choice.tempoPercent, choice.loop,
          result.rightFirstTry, result.notes,        result.ms,           mistakesByBar(result)};
}

} // namespace sonvirel
