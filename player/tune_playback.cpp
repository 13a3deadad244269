#include "player/tune_playback.h"

#include "notation/tune.h"
#include "platform/waits.h"
#include "player/player_display.h"
#include "sound/note_sounder.h"
#include "sound/playback_state.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

namespace sonvirel {
namespace {

// The longest wait between two looks at the pending input.
constexpr int LongestQuietWaitMs = 250;

struct NoteEvent {
  std::int64_t ms;
  // At one moment: first the ends of notes that began earlier, then the starts, then
  // the ends of notes that begin at that moment too (shorter than a millisecond).
  int phase;
  NoteNumber note;
  std::uint8_t velocity;
};
constexpr int EndOfEarlierNote = 0, Start = 1, EndOfNoteJustStarted = 2;

std::vector<NoteEvent> eventsOf(const Tune& tune, double timeScale) {
  std::vector<NoteEvent> events;
  events.reserve(tune.notes.size() * 2);
  for (const TuneNote& n : tune.notes) {
    const auto start = static_cast<std::int64_t>(std::llround(n.startMs * timeScale));
    const auto end = static_cast<std::int64_t>(std::llround((n.startMs + n.lengthMs) * timeScale));
    events.push_back({start, Start, n.note, n.velocity});
    events.push_back({end, end == start ? EndOfNoteJustStarted : EndOfEarlierNote, n.note, 0});
  }
  std::stable_sort(events.begin(), events.end(), [](const NoteEvent& a, const NoteEvent& b) {
    return a.ms != b.ms ? a.ms < b.ms : a.phase < b.phase;
  });
  return events;
}

// Waits ms in short pieces, pumping between them; false once the playback stopped.
bool waitWatching(std::int64_t ms, Waits& waits, const PlaybackState& playback) {
  while (ms > LongestQuietWaitMs) {
    waits.wait(LongestQuietWaitMs);
    ms -= LongestQuietWaitMs;
    waits.pumpMessages();
    if (!playback.active())
      return false;
  }
  waits.wait(static_cast<int>(ms));
  return playback.active();
}

} // namespace

bool playTune(const Tune& tune, double timeScale, NoteSounder& sounder, Waits& waits,
              const PlaybackState& playback, PlayerDisplay& score) {
  std::array<int, 128> sounding{};
  int soundingNotes = 0;
  std::int64_t now = 0;
  std::int64_t shownMs = -1;
  for (const NoteEvent& e : eventsOf(tune, timeScale)) {
    if (e.ms > now) {
      const bool goOn = waitWatching(e.ms - now, waits, playback);
      now = e.ms;
      if (!goOn)
        break;
    }
    int& count = sounding[e.note & 0x7F];
    if (e.phase == Start) {
      if (e.ms != shownMs) {
        shownMs = e.ms;
        score.showTuneAt(static_cast<double>(e.ms) / timeScale);
      }
      if (count > 0)
        sounder.noteOff(e.note, NoteSounder::Velocity);
      ++count;
      ++soundingNotes;
      sounder.noteOn(e.note, e.velocity);
    } else {
      --count;
      --soundingNotes;
      if (count == 0)
        sounder.noteOff(e.note, NoteSounder::Velocity);
    }
    if (!playback.active())
      break;
  }
  return soundingNotes == 0;
}

} // namespace sonvirel
