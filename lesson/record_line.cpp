/*
 * Converts a pass to one comma-separated line of the record and back. recordLine prepares the free
 * texts, then quotes fields where needed; readRecordLine undoes this in reverse order, checking
 * the encoding, splitting, parsing each field and removing the marks. A line is accepted whole or
 * not at all, so a caller never gets a half-filled pass. Both directions depend on the same field
 * order and count, and a change to one must be made in the other.
 */
#include "lesson/record_line.h"

#include <charconv>
#include <vector>

namespace sonvirel {
namespace {

// A line with any other number of fields is refused, so changing this makes lines already written
// unreadable.
constexpr std::size_t Fields = 12;

// Spreadsheet programs may take a cell beginning with one of the first four characters for a
// formula. The apostrophe is in the set because it is the mark itself: a name 'x is stored as ''x,
// and removing one mark gives 'x again.
bool looksLikeFormula(std::string_view text) {
  return !text.empty() && std::string_view("=+-@'").find(text.front()) != std::string_view::npos;
}

// Line breaks become blanks because LessonRecord splits the file at every newline, even inside
// quotes. This is not undone on reading.
std::string textField(std::string_view text) {
  std::string field = looksLikeFormula(text) ? "'" : "";
  for (const char c : text)
    field += c == '\n' || c == '\r' ? ' ' : c;
  return field;
}

// A quote inside is doubled, so the field a "b" is written as "a ""b""". A leading blank also
// calls for quotes.
std::string quoted(const std::string& field) {
  if (field.find_first_of(",\"") == std::string::npos && (field.empty() || field.front() != ' '))
    return field;
  std::string text = "\"";
  for (const char c : field)
    text += c == '"' ? std::string("\"\"") : std::string(1, c);
  return text + "\"";
}

std::string mistakesField(const std::vector<BarMistakes>& mistakes) {
  std::string text;
  for (const BarMistakes& m : mistakes) {
    if (!text.empty())
      text += ' ';
    text += std::to_string(m.bar);
    text += ':';
    text += std::to_string(m.count);
  }
  return text;
}

// UTF-8 as the standard has it (no overlong forms, no surrogates), with no control
// characters but the tab.
bool validText(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) {
      if (c < 0x20 && c != '\t')
        return false;
      ++i;
      continue;
    }
    std::size_t more = 0;
    unsigned char low = 0x80, high = 0xBF; // the second byte's range
    // 0xC0 and 0xC1 could only begin overlong forms, so the two-byte range starts at 0xC2.
    if (c >= 0xC2 && c <= 0xDF) {
      more = 1;
    } else if (c >= 0xE0 && c <= 0xEF) {
      more = 2;
      // After 0xE0 a second byte below 0xA0 would be overlong; after 0xED one above 0x9F would be
      // a surrogate.
      low = c == 0xE0 ? 0xA0 : 0x80;
      high = c == 0xED ? 0x9F : 0xBF;
    } else if (c >= 0xF0 && c <= 0xF4) {
      more = 3;
      // The same for four bytes: below 0x90 after 0xF0 is overlong, and above 0x8F after 0xF4 lies
      // beyond U+10FFFF.
      low = c == 0xF0 ? 0x90 : 0x80;
      high = c == 0xF4 ? 0x8F : 0xBF;
    } else {
      return false;
    }
    // The sequence must fit in what is left; this check has to come before the following bytes are
    // read.
    if (text.size() - i <= more)
      return false;
    const auto second = static_cast<unsigned char>(text[i + 1]);
    if (second < low || second > high)
      return false;
    for (std::size_t k = 2; k <= more; ++k)
      if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80)
        return false;
    i += more + 1;
  }
  return true;
}

// The fields of a line; none where a quote is left open or stray.
std::optional<std::vector<std::string>> splitFields(std::string_view line) {
  // Starting with one field makes n commas give n + 1 fields, so an empty last field, as for a
  // pass without mistakes, is kept.
  std::vector<std::string> fields(1);
  std::size_t i = 0;
  bool atStart = true;
  while (i < line.size()) {
    const char c = line[i];
    if (atStart && c == '"') {
      ++i;
      for (;;) {
        if (i >= line.size())
          return std::nullopt;
        if (line[i] == '"') {
          if (i + 1 < line.size() && line[i + 1] == '"') {
            fields.back() += '"';
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        fields.back() += line[i++];
      }
      // After the closing quote only a comma or the end may follow. The comma is left for the next
      // round, which opens the new field.
      if (i < line.size() && line[i] != ',')
        return std::nullopt;
      atStart = false;
      continue;
    }
    if (c == ',') {
      fields.emplace_back();
      atStart = true;
    } else if (c == '"') {
      return std::nullopt;
    } else {
      fields.back() += c;
      atStart = false;
    }
    ++i;
  }
  return fields;
}

// The whole text must be the number: from_chars skips no blanks and takes no plus sign, and a
// value too large for the type is an error, so "12x", " 12" and "+12" all give none.
template <typename Number> std::optional<Number> number(std::string_view text) {
  Number value{};
  const char* end = text.data() + text.size();
  const auto [at, error] = std::from_chars(text.data(), end, value);
  if (text.empty() || error != std::errc() || at != end)
    return std::nullopt;
  return value;
}

std::string unmarked(const std::string& field) {
  return !field.empty() && field.front() == '\'' ? field.substr(1) : field;
}

bool isWhen(std::string_view text) {
  constexpr std::string_view shape = "0000-00-00 00:00:00";
  if (text.size() != shape.size())
    return false;
  for (std::size_t i = 0; i < shape.size(); ++i)
    if (shape[i] == '0' ? (text[i] < '0' || text[i] > '9') : text[i] != shape[i])
      return false;
  return true;
}

bool isHash(std::string_view text) {
  return text.size() == 16 && text.find_first_not_of("0123456789abcdef") == std::string_view::npos;
}

// The loop's bars into bars ("7-8"; empty: the whole piece); false for anything else.
bool readBars(std::string_view text, std::optional<PracticeChoice::BarRange>& bars) {
  bars.reset();
  if (text.empty())
    return true;
  // The first dash separates, so "-1-2" has an empty first number and is refused.
  const std::size_t dash = text.find('-');
  if (dash == std::string_view::npos)
    return false;
  const std::optional<int> from = number<int>(text.substr(0, dash));
  const std::optional<int> to = number<int>(text.substr(dash + 1));
  if (!from || !to || *from < 0 || *to < *from)
    return false;
  bars = PracticeChoice::BarRange{*from, *to};
  return true;
}

// Reads "3:2 7:1" as two mistakes in bar 3 and one in bar 7. Bars must rise strictly and counts be
// positive, as mistakesByBar delivers them; "7:1 3:2" or a repeated bar is refused. An empty text
// is a pass without mistakes.
std::optional<std::vector<BarMistakes>> mistakesOf(std::string_view text) {
  std::vector<BarMistakes> mistakes;
  while (!text.empty()) {
    const std::size_t space = text.find(' ');
    const std::string_view item = text.substr(0, space);
    text = space == std::string_view::npos ? std::string_view() : text.substr(space + 1);
    const std::size_t colon = item.find(':');
    if (colon == std::string_view::npos)
      return std::nullopt;
    const std::optional<int> bar = number<int>(item.substr(0, colon));
    const std::optional<int> count = number<int>(item.substr(colon + 1));
    if (!bar || !count || *bar < 0 || *count <= 0 ||
        (!mistakes.empty() && *bar <= mistakes.back().bar))
      return std::nullopt;
    mistakes.push_back({*bar, *count});
  }
  return mistakes;
}

} // namespace

std::string recordLine(const LessonPass& pass) {
  const std::string bars =
      pass.bars ? std::to_string(pass.bars->from) + "-" + std::to_string(pass.bars->to) : "";
  // Only title, pupil and part go through textField, and just these three are unmarked on reading;
  // the two sets must stay the same.
  const std::string fields[Fields] = {pass.when,
                                      textField(pass.title),
                                      pass.pieceHash,
                                      textField(pass.pupil),
                                      textField(pass.part),
                                      pass.way,
                                      std::to_string(pass.tempoPercent),
                                      bars,
                                      std::to_string(pass.rightFirstTry),
                                      std::to_string(pass.notes),
                                      std::to_string(pass.ms),
                                      mistakesField(pass.mistakes)};
  std::string line;
  for (std::size_t i = 0; i < Fields; ++i) {
    if (i > 0)
      line += ',';
    line += quoted(fields[i]);
  }
  return line;
}

std::optional<LessonPass> readRecordLine(std::string_view line) {
  if (!validText(line))
    return std::nullopt;
  const std::optional<std::vector<std::string>> fields = splitFields(line);
  if (!fields || fields->size() != Fields)
    return std::nullopt;
  const std::vector<std::string>& f = *fields;
  const std::optional<int> tempo = number<int>(f[6]);
  std::optional<PracticeChoice::BarRange> bars;
  // Success is kept apart from bars, since an empty bars is a valid result meaning the whole
  // piece.
  const bool barsRead = readBars(f[7], bars);
  const std::optional<int> right = number<int>(f[8]);
  const std::optional<int> notes = number<int>(f[9]);
  const std::optional<std::int64_t> ms = number<std::int64_t>(f[10]);
  const auto mistakes = mistakesOf(f[11]);
  // These checks must precede the return, which dereferences the optionals without asking again.
  if (!isWhen(f[0]) || !isHash(f[2]) || (f[5] != "Warten" && f[5] != "Im Takt") || !tempo ||
      *tempo <= 0 || !barsRead || !right || !notes || *right < 0 || *right > *notes || !ms ||
      *ms < 0 || !mistakes)
    return std::nullopt;
  return LessonPass{f[0],           unmarked(f[1]), f[2],   unmarked(f[3]),
                    unmarked(f[4]), f[5],           *tempo, bars,
                    *right,         *notes,         *ms,    *mistakes};
}

} // namespace sonvirel
