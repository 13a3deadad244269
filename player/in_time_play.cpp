#include "player/in_time_play.h"

#include "midi/short_message.h"
#include "platform/application.h"
#include "platform/waits.h"
#include "player/player_display.h"
#include "sound/midi_port.h"
#include "sound/note_sounder.h"
#include "sound/playback_state.h"

#include <algorithm>
#include <array>

namespace sonvirel {

bool InTimePlay::stopped() const {
  return !parts_.playback.active() || application::quitRequested();
}

bool InTimePlay::waitUntil(std::int64_t dueMs) {
  for (;;) {
    if (stopped())
      return false;
    const std::int64_t now = parts_.waits.nowMs();
    const auto off = std::find_if(pupilOffs_.begin(), pupilOffs_.end(),
                                  [now](const PupilOff& o) { return o.dueMs <= now; });
    if (off != pupilOffs_.end()) {
      const NoteNumber note = off->note;
      pupilOffs_.erase(off);
      parts_.sounder.noteOff(note, NoteSounder::Velocity);
      continue;
    }
    if (now >= dueMs)
      return true;
    std::int64_t next = dueMs;
    for (const PupilOff& o : pupilOffs_)
      next = std::min(next, o.dueMs);
    parts_.waits.awaitInput(static_cast<int>(std::max<std::int64_t>(1, next - now)));
  }
}

void InTimePlay::showNext(const std::vector<InTimeStep>& steps, double tuneMs) {
  // The next note to play, from the moment the one before it has come.
  std::optional<std::size_t> next;
  for (std::size_t s = 0; s < steps.size(); ++s)
    if (steps[s].onsetMs >= tuneMs) {
      next = s;
      break;
    }
  if (next == shown_)
    return;
  if (shown_)
    for (NoteNumber key : steps[*shown_].keys)
      parts_.display.showNextKey(key, false);
  shown_ = next;
  if (shown_)
    for (NoteNumber key : steps[*shown_].keys)
      parts_.display.showNextKey(key, true);
}

std::optional<PracticeResult> InTimePlay::run(const std::vector<TimedEvent>& events,
                                              std::int64_t leadMs,
                                              const std::vector<InTimeStep>& steps,
                                              InTimeWindows windows) {
  strikes_.clear();
  pupilOffs_.clear();
  shown_.reset();
  running_ = true;
  const std::int64_t start = parts_.waits.nowMs();
  zeroMs_ = start + leadMs;
  struct Done {
    InTimePlay& p;
    const std::vector<InTimeStep>& steps;
    ~Done() {
      if (p.shown_)
        for (NoteNumber key : steps[*p.shown_].keys)
          p.parts_.display.showNextKey(key, false);
      p.shown_.reset();
      p.running_ = false;
    }
  } done{*this, steps};

  constexpr std::uint8_t Percussion = ShortMessage::PercussionChannel;
  std::array<int, 128> sounding{};
  for (const TimedEvent& e : events) {
    showNext(steps, static_cast<double>(parts_.waits.nowMs() - zeroMs_));
    if (!waitUntil(start + e.ms))
      return std::nullopt;
    switch (e.kind) {
    case TimedEvent::Kind::NoteOn:
      parts_.display.showTuneAt(std::max(0.0, static_cast<double>(parts_.waits.nowMs() - zeroMs_)));
      if (sounding[e.key & 0x7F]++ > 0)
        parts_.sounder.noteOff(e.key, NoteSounder::Velocity);
      parts_.sounder.noteOn(e.key, e.value);
      break;
    case TimedEvent::Kind::NoteOff:
    case TimedEvent::Kind::NoteOffJustStarted:
      if (--sounding[e.key & 0x7F] == 0)
        parts_.sounder.noteOff(e.key, NoteSounder::Velocity);
      break;
    case TimedEvent::Kind::Pedal:
      parts_.port.send({ShortMessage::ControlChange, e.key, e.value});
      break;
    case TimedEvent::Kind::Click:
      parts_.port.send(
          {static_cast<std::uint8_t>(ShortMessage::NoteOn | Percussion), e.key, e.value});
      break;
    case TimedEvent::Kind::ClickOff:
      parts_.port.send({static_cast<std::uint8_t>(ShortMessage::NoteOff | Percussion), e.key, 0});
      break;
    case TimedEvent::Kind::PassEnd:
      break;
    }
  }
  // A last note played late still counts: wait out its window.
  if (!steps.empty() &&
      !waitUntil(zeroMs_ + static_cast<std::int64_t>(steps.back().onsetMs + windows.outerMs)))
    return std::nullopt;
  // The pupil's notes end before the next pass.
  while (!pupilOffs_.empty()) {
    std::int64_t last = 0;
    for (const PupilOff& o : pupilOffs_)
      last = std::max(last, o.dueMs);
    if (!waitUntil(last))
      return std::nullopt;
  }
  const std::int64_t passMs = parts_.waits.nowMs() - start;
  return inTimeResult(judgeInTime(steps, strikes_, windows), passMs);
}

bool InTimePlay::pupilPlayed(NoteNumber note, int soundMs) {
  if (!running_)
    return false;
  const std::int64_t now = parts_.waits.nowMs();
  if (soundMs > 0) {
    std::erase_if(pupilOffs_, [note](const PupilOff& o) { return o.note == note; });
    pupilOffs_.push_back({now + soundMs, note});
  }
  strikes_.push_back({static_cast<double>(now - zeroMs_), note});
  return true;
}

} // namespace sonvirel
