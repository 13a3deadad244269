#include "player/tune_playback.h"

#include "midi/short_message.h"
#include "notation/tune.h"
#include "platform/pace.h"
#include "platform/waits.h"
#include "player/player_display.h"
#include "sound/midi_port.h"
#include "sound/note_sounder.h"
#include "sound/playback_state.h"

#include <array>

namespace sonvirel {
namespace {

// The longest wait between two looks at the pending input.
constexpr int LongestQuietWaitMs = 250;

// Waits until the event atMs after the start is due, in short pieces, pumping between
// them; false once the playback stopped.
bool waitWatchingUntil(std::int64_t atMs, Pace& pace, Waits& waits, const PlaybackState& playback) {
  const std::int64_t dueMs = pace.dueAt(atMs);
  while (dueMs - waits.nowMs() > LongestQuietWaitMs) {
    waits.wait(LongestQuietWaitMs);
    waits.pumpMessages();
    if (!playback.active())
      return false;
  }
  waits.waitUntil(dueMs);
  return playback.active();
}

constexpr std::uint8_t Percussion = ShortMessage::PercussionChannel;

} // namespace

bool playEvents(const std::vector<TimedEvent>& events, std::int64_t& clockMs, PlaybackParts parts,
                const OnsetHeard& onOnset) {
  std::int64_t heardMs = -1;
  std::array<int, 128> sounding{};
  int soundingNotes = 0;
  const std::int64_t zero = clockMs;
  std::int64_t& now = clockMs;
  Pace pace(parts.waits);
  for (const TimedEvent& e : events) {
    if (zero + e.ms > now) {
      const bool goOn = waitWatchingUntil(e.ms, pace, parts.waits, parts.playback);
      now = zero + e.ms;
      if (!goOn)
        break;
    }
    switch (e.kind) {
    case TimedEvent::Kind::NoteOn: {
      if (onOnset && e.ms != heardMs) {
        heardMs = e.ms;
        onOnset(e.ms);
      }
      int& count = sounding[e.key & 0x7F];
      if (count > 0)
        parts.sounder.noteOff(e.key, NoteSounder::Velocity);
      ++count;
      ++soundingNotes;
      parts.sounder.noteOn(e.key, e.value);
      break;
    }
    case TimedEvent::Kind::NoteOff:
    case TimedEvent::Kind::NoteOffJustStarted: {
      int& count = sounding[e.key & 0x7F];
      --count;
      --soundingNotes;
      if (count == 0)
        parts.sounder.noteOff(e.key, NoteSounder::Velocity);
      break;
    }
    case TimedEvent::Kind::Pedal:
      parts.port.send({ShortMessage::ControlChange, e.key, e.value});
      break;
    case TimedEvent::Kind::Click:
      parts.port.send(
          {static_cast<std::uint8_t>(ShortMessage::NoteOn | Percussion), e.key, e.value});
      break;
    case TimedEvent::Kind::ClickOff:
      parts.port.send({static_cast<std::uint8_t>(ShortMessage::NoteOff | Percussion), e.key, 0});
      break;
    case TimedEvent::Kind::PassEnd:
      break;
    }
    if (!parts.playback.active())
      break;
  }
  return soundingNotes == 0;
}

bool playTune(const Tune& tune, double timeScale, PlaybackParts parts, PlayerDisplay* score) {
  std::int64_t clock = 0;
  OnsetHeard shown;
  if (score)
    shown = [score, timeScale](std::int64_t ms) { score->showTuneAt(ms / timeScale); };
  return playEvents(tuneEvents(tune, timeScale), clock, parts, shown);
}

void releasePedalsAndClicks(MidiPort& port) {
  for (std::uint8_t pedal :
       {ShortMessage::SustainPedal, ShortMessage::SostenutoPedal, ShortMessage::SoftPedal})
    port.send({ShortMessage::ControlChange, pedal, 0});
  for (std::uint8_t key : {Clicks::BarKey, Clicks::BeatKey})
    port.send({static_cast<std::uint8_t>(ShortMessage::NoteOff | Percussion), key, 0});
}

} // namespace sonvirel
