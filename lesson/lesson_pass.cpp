/*
 * Builds the record's entry for a finished play-along from the piece, the choices made and the
 * result, with the German names and the local time as the record stores them.
 */
#include "lesson/lesson_pass.h"

#include <ctime>

namespace sonvirel {

std::string localTimeNow() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // The format yields 19 characters for a four-digit year, plus the terminating zero.
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
  return text;
}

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
  // The values follow the order of LessonPass's members; swapping two of the same type, such as
  // rightFirstTry and notes, would still compile.
  return {std::move(when),      piece.title,         piece.hash,          choice.pupil,
          partName(choice),     wayName(choice.way), choice.tempoPercent, choice.loop,
          result.rightFirstTry, result.notes,        result.ms,           mistakesByBar(result)};
}

} // namespace sonvirel
