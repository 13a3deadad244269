#pragma once

#include "notation/tune.h"
#include "player/practice_choice.h"

#include <cstdint>
#include <vector>

namespace sonvirel {

// What a playback sends, each at its moment in milliseconds from the playback's start:
// the tune's notes on channel 1, its pedals, the count-in's and the metronome's clicks on
// the percussion channel. The kinds are in the order they go out at one moment: the ends
// of earlier notes, the pedals, the clicks' ends and starts, the notes' starts, the ends
// of notes that began at that moment too, the end of a pass.
struct TimedEvent {
  enum class Kind { NoteOff, Pedal, ClickOff, Click, NoteOn, NoteOffJustStarted, PassEnd };
  std::int64_t ms = 0;
  Kind kind = Kind::NoteOn;
  std::uint8_t key = 0;   // the note, the click's percussion key, the pedal's controller
  std::uint8_t value = 0; // the velocity, the pedal's value
};

// The clicks: General MIDI's high wood block on the bar line, the low one on the other
// beats, each sounding this long.
struct Clicks {
  static constexpr std::uint8_t BarKey = 76, BeatKey = 77;
  static constexpr std::uint8_t BarVelocity = 127, BeatVelocity = 90;
  static constexpr int SoundMs = 40;
  // Below this many beats a minute the count-in is two bars.
  static constexpr double SlowBeatsPerMinute = 60;
};

// A tune's notes and pedals with every time multiplied by timeScale, in order.
std::vector<TimedEvent> tuneEvents(const Tune& tune, double timeScale);

// One pass of a practice: the tune (at its tone length) from the loop's first bar to
// the end of its last (without a loop, the whole tune) at the practice tempo, after a
// count-in where chosen and with the metronome's clicks where chosen; the notes flagged
// in `left out` are not played (the pupil's, or the silent rest). A note that began
// before the passage is not played; one that lasts past its end stops there; a pedal
// held down at the passage's start is pressed at it, and every pedal the pass used is
// let up at its end, the last event, PassEnd. Where the tune has no bars its beat is
// barlessBeatMs (the tone length), four to a count-in, none accented.
std::vector<TimedEvent> practicePass(const Tune& tune, const PracticeChoice& choice,
                                     const std::vector<bool>& leftOut, double barlessBeatMs);

// The count-in alone, as practicePass begins with it (its PassEnd where the passage
// would start): before each pass of a play-along.
std::vector<TimedEvent> countInClicks(const Tune& tune, const PracticeChoice& choice,
                                      double barlessBeatMs);

// The beat at a moment of the tune: its length, how many to a bar, whether the bar's
// first is set apart (not where the tune has no bars: then the beat is barlessBeatMs).
struct Pulse {
  double beatMs = 0;
  int beatsPerBar = 4;
  bool barLines = false;
};
Pulse pulseAt(const Tune& tune, double ms, double barlessBeatMs);

// The passage a choice plays, in the tune's milliseconds: [fromMs, toMs).
struct Passage {
  double fromMs = 0;
  double toMs = 0;
};
Passage passageOf(const Tune& tune, const PracticeChoice& choice);

} // namespace sonvirel
