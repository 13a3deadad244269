#include "script/script_line.h"

#include "script/integer_conversion.h"

#include <array>
#include <string>

namespace sonvirel {

namespace {

constexpr int NoteVelocity = 127;
constexpr std::int32_t TempoStep = 80;

// 32-bit arithmetic that wraps instead of overflowing: a script with enough "T" lines
// may push the base duration anywhere.
std::int32_t wrapped(std::int64_t value) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
}

char at(std::string_view line, std::size_t position) {
  return position <= line.size() ? line[position - 1] : '\0';
}

std::string_view from(std::string_view line, std::size_t position, std::size_t count) {
  return position <= line.size() ? line.substr(position - 1, count) : std::string_view{};
}

// The key and staff tables behind note sounding cover the keyboard only; the whole
// converted value counts, so 316 is not taken for 60.
NoteNumber keyboardNote(std::int32_t value) {
  if (!isKeyboardNote(value))
    throw NoteRangeError("Note " + std::to_string(value) + " is outside the keyboard's range " +
                         std::to_string(LowestNote) + " to " + std::to_string(HighestNote));
  return static_cast<NoteNumber>(value);
}

void runChord(std::string_view line, int count, std::int32_t baseDuration, ScriptActions& actions) {
  const std::int32_t ms = durationOf(at(line, 2), baseDuration);
  std::string_view rest = from(line, 3, std::string_view::npos);

  std::array<std::int32_t, 6> values{};
  for (int i = 0; i + 1 < count; ++i) {
    const std::size_t comma = rest.find(',');
    values[i] =
        strToInt(comma == std::string_view::npos ? std::string_view{} : rest.substr(0, comma));
    rest = comma == std::string_view::npos ? rest : rest.substr(comma + 1);
  }
  values[count - 1] = strToInt(rest);

  std::array<NoteNumber, 6> notes{};
  for (int i = 0; i < count; ++i)
    notes[i] = keyboardNote(values[i]);
  actions.playChord(std::span<const NoteNumber>(notes.data(), count), ms);
}

} // namespace

std::int32_t durationOf(char code, std::int32_t baseDuration) {
  const std::int64_t base = baseDuration;
  switch (code) {
  case '3':
    return wrapped(base / 2 * 3);
  case '4':
    return wrapped(base / 4);
  case '8':
    return wrapped(base / 8);
  case 'D':
    return wrapped(base * 2);
  case 'H':
    return wrapped(base / 2);
  default:
    return baseDuration;
  }
}

void runScriptLine(std::string_view line, ScriptActions& actions, ScriptTempo& tempo) {
  if (line.empty())
    return;

  const char command = line.front();
  switch (command) {
  case '1': {
    const std::int32_t ms = durationOf(at(line, 2), tempo.baseDuration);
    const NoteNumber note = keyboardNote(strToInt(from(line, 3, std::string_view::npos)));
    actions.playNote(note, ms);
    break;
  }
  case '2':
  case '3':
  case '4':
  case '5':
  case '6':
    runChord(line, command - '0', tempo.baseDuration, actions);
    break;
  case 'N': {
    // Characters 3 to 22 only: whatever follows them is never read.
    const NoteNumber note = keyboardNote(strToInt(from(line, 3, 20)));
    if (at(line, 2) == '1')
      actions.noteOn(note, NoteVelocity);
    else
      actions.noteOff(note, NoteVelocity);
    break;
  }
  case 'P':
    actions.sleep(durationOf(at(line, 2), tempo.baseDuration));
    break;
  case 'T':
    tempo.baseDuration =
        wrapped(std::int64_t{tempo.baseDuration} + (at(line, 2) == '-' ? -TempoStep : TempoStep));
    break;
  default:
    break;
  }
}

} // namespace sonvirel
