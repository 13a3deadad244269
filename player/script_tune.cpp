#include "player/script_tune.h"

#include "player/pi_digits.h"
#include "script/script_actions.h"
#include "script/script_line.h"

#include <algorithm>
#include <array>
#include <optional>

namespace sonvirel {
namespace {

// Turns what a script does into notes at their times, as a player would sound them.
class RecordingScriptActions final : public ScriptActions {
public:
  void playNote(NoteNumber note, int ms) override {
    add(note, ms, 127);
    advance(ms);
  }
  void playChord(std::span<const NoteNumber> notes, int ms) override {
    for (NoteNumber n : notes)
      add(n, ms, 127);
    advance(ms);
  }
  void noteOn(NoteNumber note, std::uint8_t velocity) override {
    // Struck again while held: the first one ends here, as on a synthesizer.
    noteOff(note, velocity);
    held_[note & 0x7F] = notes_.size();
    add(note, 0, velocity);
  }
  void noteOff(NoteNumber note, std::uint8_t) override {
    std::optional<std::size_t>& held = held_[note & 0x7F];
    if (held) {
      notes_[*held].lengthMs = nowMs_ - notes_[*held].startMs;
      held.reset();
    }
  }
  void sleep(int ms) override { advance(ms); }

  std::vector<TuneNote> finish() {
    for (std::size_t n = 0; n < held_.size(); ++n)
      noteOff(static_cast<NoteNumber>(n), 0);
    std::stable_sort(notes_.begin(), notes_.end(), [](const TuneNote& a, const TuneNote& b) {
      return a.startMs != b.startMs ? a.startMs < b.startMs : a.note > b.note;
    });
    return std::move(notes_);
  }

private:
  void add(NoteNumber note, int ms, std::uint8_t velocity) {
    notes_.push_back({nowMs_, static_cast<double>(std::max(ms, 0)), note, velocity, 0});
  }
  // A length of zero or less waits not at all, as in a playback.
  void advance(int ms) { nowMs_ += std::max(ms, 0); }

  double nowMs_ = 0;
  std::vector<TuneNote> notes_;
  std::array<std::optional<std::size_t>, 128> held_{};
};

} // namespace

Tune scriptTune(const std::vector<std::string>& lines, int baseDurationMs) {
  RecordingScriptActions actions;
  ScriptTempo tempo;
  tempo.baseDuration = baseDurationMs;
  for (const std::string& line : lines)
    runScriptLine(line, actions, tempo);
  Tune tune;
  tune.notes = actions.finish();
  // A script's beat is its tone length.
  tune.quarterMs = baseDurationMs;
  return tune;
}

Tune piDigitsTune() {
  constexpr double ToneMs = 200;
  Tune tune;
  for (std::size_t i = 0; i < PiDigits.size(); ++i)
    tune.notes.push_back({static_cast<double>(i) * ToneMs, ToneMs,
                          static_cast<NoteNumber>(61 + (PiDigits[i] - '0')), 127, 0});
  return tune;
}

} // namespace sonvirel
