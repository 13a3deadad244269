#pragma once

#include "lesson/lesson_pass.h"

#include <optional>
#include <string>
#include <string_view>

namespace sonvirel {

// The record's format: comma-separated values in UTF-8, one pass a line, after this
// header. A text that a spreadsheet would take for a formula (=, +, -, @) is written
// with an apostrophe before it, as spreadsheets themselves mark text.
constexpr std::string_view RecordHeader =
    "Datum,Stück,Kennung,Schüler,Stimme,Spielweise,Tempo (%),Takte,"
    "Richtig beim ersten Versuch,Noten,Zeit (ms),Fehler je Takt";

// The pass as one line, with no line end; line breaks in a title or a name become spaces.
std::string recordLine(const LessonPass& pass);
// The pass of a line (without its line end); none for a line that is not one of ours:
// the header, text that is not UTF-8, a line cut short, a foreign line.
std::optional<LessonPass> readRecordLine(std::string_view line);

} // namespace sonvirel
