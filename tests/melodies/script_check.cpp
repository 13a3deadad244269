/*
 * Checks the text of a melody script and returns the problems found as readable messages, an empty
 * list when there are none. One pass looks at the raw bytes for spaces, line breaks and foreign
 * characters; then the script is split and its lines go in order through a single LineChecker.
 * That object carries the held notes and the closing-rest state from line to line, so its finish()
 * must follow the last line. Both stages append to the same list, and a problem in one does not
 * stop the other.
 */
#include "melodies/script_check.h"

#include "notation/note_number.h"
#include "script/integer_conversion.h"
#include "script/script_text.h"

#include <algorithm>
#include <set>
#include <string>
#include <string_view>
#include <vector>

using namespace Qt::StringLiterals;

namespace sonvirel::test {

namespace {

constexpr std::string_view Alphabet = "0123456789,+-DHNPTV\r\n";
constexpr std::string_view DurationCodes = "D3VH48";
constexpr std::size_t MostHeld = 4;

// The empty test matters because all_of is true for an empty range.
bool allDigits(std::string_view text) {
  return !text.empty() &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

void checkFormat(const QByteArray& script, QStringList& problems) {
  if (script.contains(' '))
    problems << u"a space"_s;
  for (qsizetype i = 0; i < script.size(); ++i) {
    const char c = script[i];
    // A CR as the last byte or an LF as the first counts as broken too; only the first such break
    // is reported.
    const bool crWithoutLf = c == '\r' && (i + 1 == script.size() || script[i + 1] != '\n');
    const bool lfWithoutCr = c == '\n' && (i == 0 || script[i - 1] != '\r');
    if (crWithoutLf || lfWithoutCr) {
      problems << u"a line break other than CR LF"_s;
      break;
    }
  }
  if (script.endsWith('\n') || script.endsWith('\r'))
    problems << u"a break after the last line"_s;
  for (char c : script) {
    // Spaces are skipped here because they already have their own message.
    if (c != ' ' && Alphabet.find(c) == std::string_view::npos) {
      problems << QStringLiteral("a character outside the script's alphabet (%1)")
                      .arg(static_cast<int>(static_cast<unsigned char>(c)));
      break;
    }
  }
}

class LineChecker {
public:
  explicit LineChecker(QStringList& problems) : problems_(problems) {}

  void check(int number, std::string_view line) {
    number_ = number;
    if (line.empty())
      return report(u"empty"_s);
    const char command = line[0];
    if (command >= '1' && command <= '6') {
      sounded_ = true;
      endsInSilence_ = false;
      return checkPlay(line, command - '0');
    }
    if (command == 'N')
      return checkHeld(line);
    if (command == 'P') {
      // A rest is silent only if something sounded before it and no note is held, so an opening
      // rest passes. A later play or note-on line clears the flag.
      endsInSilence_ = sounded_ && held_.empty();
      if (line.size() != 2)
        return report(u"unknown form"_s);
      return checkCode(line[1]);
    }
    if (line != "T-" && line != "T+")
      report(u"unknown form"_s);
  }

  void finish() {
    // A closing rest pumps no events: a Stop click during it is handled only after
    // the playback has returned, and then starts the melody again.
    if (endsInSilence_)
      problems_ << u"ends in silence"_s;
    if (held_.empty())
      return;
    QStringList notes;
    for (int note : held_)
      notes << QString::number(note);
    problems_ << QStringLiteral("notes left on: %1").arg(notes.join(u", "));
  }

private:
  void report(const QString& what) {
    problems_ << QStringLiteral("line %1: %2").arg(number_).arg(what);
  }

  void checkCode(char code) {
    if (DurationCodes.find(code) == std::string_view::npos)
      report(QStringLiteral("unknown duration code '%1'").arg(QChar::fromLatin1(code)));
  }

  // The note of one field, or -1 after reporting why there is none.
  int note(std::string_view field) {
    if (!allDigits(field)) {
      report(u"unknown form"_s);
      // Only digits get past the check above, so no converted note can be mistaken for -1.
      return -1;
    }
    std::int32_t value = 0;
    try {
      value = strToInt(field);
    } catch (const ConvertError& error) {
      report(QString::fromStdString(error.what()));
      return -1;
    }
    if (!isKeyboardNote(value)) {
      report(QStringLiteral("note %1 is off the keyboard").arg(value));
      return -1;
    }
    return value;
  }

  // For "3460,64,67" the count is 3, the duration code '4' and the fields 60, 64 and 67.
  void checkPlay(std::string_view line, int count) {
    if (line.size() < 3)
      return report(u"unknown form"_s);
    checkCode(line[1]);
    std::vector<std::string_view> fields;
    std::string_view rest = line.substr(2);
    for (std::size_t comma = rest.find(','); comma != std::string_view::npos;
         comma = rest.find(',')) {
      fields.push_back(rest.substr(0, comma));
      rest = rest.substr(comma + 1);
    }
    // The piece after the last comma is added even when empty: "2460," yields two fields, and
    // note() then rejects the empty one.
    fields.push_back(rest);
    if (fields.size() != static_cast<std::size_t>(count))
      return report(QStringLiteral("%1 notes expected, %2 found").arg(count).arg(fields.size()));
    for (std::string_view field : fields)
      note(field);
  }

  void checkHeld(std::string_view line) {
    // Exactly four characters means two-digit notes: "N160" switches 60 on, "N060" off.
    if (line.size() != 4 || (line[1] != '0' && line[1] != '1'))
      return report(u"unknown form"_s);
    const int value = note(line.substr(2));
    if (value < 0)
      return;
    if (line[1] == '1') {
      sounded_ = true;
      endsInSilence_ = false;
      // A repeated note-on leaves one entry in the set, so a single note-off clears it.
      if (!held_.insert(value).second)
        report(QStringLiteral("note %1 switched on twice").arg(value));
      else if (held_.size() > MostHeld)
        report(QStringLiteral("%1 notes held at once").arg(held_.size()));
    } else if (held_.erase(value) == 0) {
      report(QStringLiteral("note %1 switched off but not on").arg(value));
    }
  }

  QStringList& problems_;
  int number_ = 0;
  std::set<int> held_;
  bool sounded_ = false;
  bool endsInSilence_ = false;
};

} // namespace

QStringList ScriptProblems(const QByteArray& script) {
  QStringList problems;
  checkFormat(script, problems);
  LineChecker lines(problems);
  int number = 0;
  for (const std::string& line : splitScriptLines(std::string_view(script.data(), script.size())))
    lines.check(++number, line);
  lines.finish();
  return problems;
}

} // namespace sonvirel::test
