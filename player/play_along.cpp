#include "player/play_along.h"

#include "midi/short_message.h"
#include "notation/bar_grid.h"
#include "notation/pupil_part.h"
#include "platform/application.h"
#include "platform/waits.h"
#include "player/player_display.h"
#include "player/timed_events.h"
#include "sound/midi_port.h"
#include "sound/note_sounder.h"
#include "sound/playback_state.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace sonvirel {

void PlayAlong::prepare(const Tune& tune, const std::vector<bool>& pupil) {
  soundings_.clear();
  steps_.clear();
  pupilOffs_.clear();
  struckAt_.fill(std::nullopt);
  nextSounding_ = 0;
  step_ = 0;
  wrongInStep_ = 0;
  judged_.clear();
  rightFirstTry_ = 0;
  firstKeyMs_.reset();
  lastStepMs_ = 0;

  for (std::size_t i = 0; i < tune.notes.size(); ++i) {
    const TuneNote& n = tune.notes[i];
    if (!isKeyboardNote(n.note))
      continue;
    if (i >= pupil.size() || !pupil[i]) {
      soundings_.push_back({n.startMs, true, n.note, n.velocity});
      soundings_.push_back({n.startMs + std::max(n.lengthMs, 0.0), false, n.note, 0});
      continue;
    }
    if (steps_.empty() || n.startMs - steps_.back().onsetMs > SameOnsetMs) {
      const Bar* bar = barAt(tune.bars, n.startMs);
      steps_.push_back({n.startMs, {}, bar ? bar->number : 0});
    }
    std::vector<NoteNumber>& keys = steps_.back().keys;
    if (std::find(keys.begin(), keys.end(), n.note) == keys.end())
      keys.push_back(n.note);
  }
  // The file's pedals go with the program's notes; one at the pupil's note waits for it.
  for (const TuneControl& c : tune.controls)
    soundings_.push_back({c.atMs, true, c.controller, c.value, true});
  // In time; at one time the ends before the starts, so that a repeated note is struck
  // again.
  std::stable_sort(soundings_.begin(), soundings_.end(), [](const Sounding& a, const Sounding& b) {
    return a.atMs != b.atMs ? a.atMs < b.atMs : !a.on && b.on;
  });
}

std::optional<PracticeResult> PlayAlong::run(const Tune& tune) {
  return run(tune, pupilNotes(tune));
}

std::optional<PracticeResult> PlayAlong::run(const Tune& tune, const std::vector<bool>& pupil) {
  prepare(tune, pupil);
  running_ = true;
  struct Done {
    PlayAlong& p;
    ~Done() {
      p.showStep(false);
      p.endClick();
      p.running_ = false;
    }
  } done{*this};
  anchorTuneMs_ = 0;
  anchorMs_ = parts_.waits.nowMs();
  beatZeroMs_ = anchorMs_;
  beatsClicked_ = 0;
  showStep(true);
  while (soundDue()) {
    if (finished())
      return PracticeResult{rightFirstTry_, static_cast<int>(steps_.size()),
                            firstKeyMs_ ? lastStepMs_ - *firstKeyMs_ : 0, judged_};
    parts_.waits.awaitInput(msToNext(parts_.waits.nowMs()));
  }
  return std::nullopt;
}

bool PlayAlong::stopped() const {
  return !parts_.playback.active() || application::quitRequested();
}

double PlayAlong::tuneMs(std::int64_t now) const {
  const double running = anchorTuneMs_ + static_cast<double>(now - anchorMs_);
  return step_ < steps_.size() ? std::min(running, steps_[step_].onsetMs) : running;
}

bool PlayAlong::soundDue() {
  // Each sounding lets input run, which may play the pupil's next note or stop.
  while (!stopped()) {
    const std::int64_t now = parts_.waits.nowMs();
    const auto off = std::find_if(pupilOffs_.begin(), pupilOffs_.end(),
                                  [now](const PupilOff& o) { return o.dueMs <= now; });
    if (off != pupilOffs_.end()) {
      const NoteNumber note = off->note;
      pupilOffs_.erase(off);
      parts_.sounder.noteOff(note, NoteSounder::Velocity);
      continue;
    }
    if (clickDue(now))
      continue;
    if (nextSounding_ < soundings_.size() && isDue(soundings_[nextSounding_], tuneMs(now))) {
      const Sounding s = soundings_[nextSounding_++];
      if (s.on && !s.pedal)
        parts_.display.showTuneAt(s.atMs);
      if (s.pedal)
        parts_.port.send({ShortMessage::ControlChange, s.note, s.velocity});
      else if (s.on)
        parts_.sounder.noteOn(s.note, s.velocity);
      else
        parts_.sounder.noteOff(s.note, NoteSounder::Velocity);
      continue;
    }
    return true;
  }
  return false;
}

bool PlayAlong::isDue(const Sounding& s, double tuneMs) const {
  if (s.atMs > tuneMs)
    return false;
  // What starts with the pupil's next note waits for it; what ends there does not.
  return step_ >= steps_.size() || !s.on || s.atMs < steps_[step_].onsetMs;
}

int PlayAlong::msToNext(std::int64_t now) const {
  double next = std::numeric_limits<double>::infinity();
  const double gate =
      step_ < steps_.size() ? steps_[step_].onsetMs : std::numeric_limits<double>::infinity();
  if (nextSounding_ < soundings_.size() && isDue(soundings_[nextSounding_], gate))
    next = soundings_[nextSounding_].atMs - tuneMs(now);
  for (const PupilOff& o : pupilOffs_)
    next = std::min(next, static_cast<double>(o.dueMs - now));
  if (clickOffMs_)
    next = std::min(next, static_cast<double>(*clickOffMs_ - now));
  if (metronome_.beatMs > 0 && !finished())
    next = std::min(next, beatZeroMs_ + static_cast<double>(beatsClicked_) * metronome_.beatMs -
                              static_cast<double>(now));
  if (std::isinf(next))
    return Waits::UntilInput;
  return std::max(1, static_cast<int>(std::ceil(next)));
}

bool PlayAlong::clickDue(std::int64_t now) {
  constexpr auto Percussion = ShortMessage::PercussionChannel;
  if (clickOffMs_ && *clickOffMs_ <= now) {
    endClick();
    return true;
  }
  if (metronome_.beatMs <= 0 || finished() ||
      beatZeroMs_ + static_cast<double>(beatsClicked_) * metronome_.beatMs >
          static_cast<double>(now))
    return false;
  endClick();
  const bool barLine = metronome_.barLines && beatsClicked_ % metronome_.beatsPerBar == 0;
  ++beatsClicked_;
  clickKey_ = barLine ? Clicks::BarKey : Clicks::BeatKey;
  parts_.port.send({static_cast<std::uint8_t>(ShortMessage::NoteOn | Percussion), clickKey_,
                    barLine ? Clicks::BarVelocity : Clicks::BeatVelocity});
  clickOffMs_ = now + Clicks::SoundMs;
  return true;
}

void PlayAlong::endClick() {
  if (!clickOffMs_)
    return;
  clickOffMs_.reset();
  parts_.port.send(
      {static_cast<std::uint8_t>(ShortMessage::NoteOff | ShortMessage::PercussionChannel),
       clickKey_, 0});
}

bool PlayAlong::finished() const {
  return step_ >= steps_.size() && nextSounding_ >= soundings_.size() && pupilOffs_.empty();
}

void PlayAlong::showStep(bool shown) {
  if (step_ >= steps_.size())
    return;
  for (NoteNumber key : steps_[step_].keys)
    parts_.display.showNextKey(key, shown);
}

bool PlayAlong::pupilPlayed(NoteNumber note, int soundMs) {
  if (!running_)
    return false;
  const std::int64_t now = parts_.waits.nowMs();
  if (soundMs > 0) {
    // Struck again while it sounds: it sounds on from the new stroke.
    std::erase_if(pupilOffs_, [note](const PupilOff& o) { return o.note == note; });
    pupilOffs_.push_back({now + soundMs, note});
  }
  if (step_ >= steps_.size())
    return true;
  if (!firstKeyMs_)
    firstKeyMs_ = now;
  const std::vector<NoteNumber>& keys = steps_[step_].keys;
  if (std::find(keys.begin(), keys.end(), note) == keys.end()) {
    ++wrongInStep_;
    parts_.display.showWrongKey(note);
    return true;
  }
  struckAt_[note & 0x7F] = now;
  const bool all = std::all_of(keys.begin(), keys.end(), [&](NoteNumber k) {
    const std::optional<std::int64_t>& at = struckAt_[k & 0x7F];
    return at && now - *at <= ChordWindowMs;
  });
  if (all)
    completeStep(now);
  return true;
}

void PlayAlong::completeStep(std::int64_t now) {
  if (wrongInStep_ == 0)
    ++rightFirstTry_;
  judged_.push_back({steps_[step_].bar, wrongInStep_, PracticeResult::Judged::Timing::None});
  lastStepMs_ = now;
  showStep(false);
  // From here the tune runs on from the pupil's note.
  anchorTuneMs_ = steps_[step_].onsetMs;
  parts_.display.showTuneAt(anchorTuneMs_);
  anchorMs_ = now;
  ++step_;
  wrongInStep_ = 0;
  struckAt_.fill(std::nullopt);
  showStep(true);
}

} // namespace sonvirel
