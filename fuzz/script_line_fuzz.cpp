// Feeds arbitrary text through the script reader: splitting, every line, and the number
// conversion on the raw bytes. Besides the sanitizers, it checks that nothing outside the
// keyboard's range ever reaches the sounding calls.
#include "script/integer_conversion.h"
#include "script/script_line.h"
#include "script/script_text.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

using namespace sonvirel;

void requireKey(NoteNumber note) {
  if (!isKeyboardNote(note))
    std::abort();
}

class SilentActions final : public ScriptActions {
public:
  void playNote(NoteNumber note, int) override { requireKey(note); }
  void playChord(std::span<const NoteNumber> notes, int) override {
    if (notes.size() < 2 || notes.size() > 6)
      std::abort();
    for (NoteNumber note : notes)
      requireKey(note);
  }
  void noteOn(NoteNumber note, std::uint8_t) override { requireKey(note); }
  void noteOff(NoteNumber note, std::uint8_t) override { requireKey(note); }
  void sleep(int) override {}
};

// Whatever converts must convert back from its own decimal text to the same value.
void checkConversion(std::string_view text) {
  std::int32_t value = 0;
  try {
    value = strToInt(text);
  } catch (const ConvertError&) {
    return;
  }
  if (strToInt(std::to_string(value)) != value)
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  checkConversion(text);

  // Each input is a playback of its own, starting from the tone length's default.
  ScriptTempo tempo;
  SilentActions actions;
  for (const std::string& line : splitScriptLines(text)) {
    try {
      runScriptLine(line, actions, tempo);
    } catch (const ConvertError&) {
    } catch (const NoteRangeError&) {
    }
  }
  return 0;
}
