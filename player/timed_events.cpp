/*
 * Turns a tune into one list of note, pedal and click events in whole milliseconds, either for the
 * tune as it stands or for a practice pass with its count-in, metronome and closing events. For
 * practice, passageOf picks the stretch, scaleOf the tempo and countInOf the meter, and the events
 * are then placed from those. They are added group by group, not in time order, so a list must go
 * through sortInTime before it is returned.
 */
#include "player/timed_events.h"

#include "midi/short_message.h"
#include "notation/bar_grid.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

namespace sonvirel {
namespace {

// A note starting this little before the passage still belongs to it: times in a file
// meet rounding.
constexpr double OnTheBarLineMs = 0.5;

std::int64_t rounded(double ms) { return static_cast<std::int64_t>(std::llround(ms)); }

void sortInTime(std::vector<TimedEvent>& events) {
  // Events in the same millisecond follow the order of the enumerators in TimedEvent::Kind, so
  // reordering that enum changes what is played; events of one kind keep the order they were added
  // in.
  std::stable_sort(events.begin(), events.end(), [](const TimedEvent& a, const TimedEvent& b) {
    return a.ms != b.ms ? a.ms < b.ms : a.kind < b.kind;
  });
}

void addNote(std::vector<TimedEvent>& events, std::int64_t start, std::int64_t end,
             const TuneNote& n) {
  events.push_back({start, TimedEvent::Kind::NoteOn, n.note, n.velocity});
  // A note whose ends round to the same millisecond gets a kind of its own, so that the sort can
  // place its end differently from that of an earlier note ending there.
  events.push_back({end,
                    end == start ? TimedEvent::Kind::NoteOffJustStarted : TimedEvent::Kind::NoteOff,
                    n.note, 0});
}

void addClick(std::vector<TimedEvent>& events, std::int64_t at, bool barLine) {
  events.push_back({at, TimedEvent::Kind::Click, barLine ? Clicks::BarKey : Clicks::BeatKey,
                    barLine ? Clicks::BarVelocity : Clicks::BeatVelocity});
  events.push_back({at + Clicks::SoundMs, TimedEvent::Kind::ClickOff,
                    barLine ? Clicks::BarKey : Clicks::BeatKey, 0});
}

// Gives the first bar with that number, or null; the pointer leads into the tune's own bars.
const Bar* barNumbered(const Bars& bars, int number) {
  const auto bar =
      std::find_if(bars.begin(), bars.end(), [&](const Bar& b) { return b.number == number; });
  return bar == bars.end() ? nullptr : &*bar;
}

double tuneEndMs(const Tune& tune) {
  // The maximum is taken over every note, since a long early note can outlast the last one to
  // start; without notes the end is 0.
  double end = 0;
  for (const TuneNote& n : tune.notes)
    end = std::max(end, n.startMs + n.lengthMs);
  return end;
}

// The count-in's beats, in the tune's milliseconds, by the meter of the passage's first
// whole bar.
struct CountIn {
  int beatsPerBar = 4;
  double beatMs = 0;
};
CountIn countInOf(const Tune& tune, const Passage& passage, double barlessBeatMs) {
  const Bar* bar = barAt(tune.bars, passage.fromMs);
  // An upbeat may hold too few beats to show the meter, so the bar after it is used, unless the
  // upbeat is the only bar.
  if (bar && bar->number == 0 && tune.bars.size() > 1)
    bar = &tune.bars[1];
  if (!bar)
    return {4, barlessBeatMs};
  const std::vector<double> beats = beatStartsMs(*bar);
  // The gap between the first two beats stands for all of them; a bar with fewer than two counts
  // as one beat as long as the bar.
  if (beats.size() >= 2)
    return {static_cast<int>(beats.size()), beats[1] - beats[0]};
  return {1, bar->endMs - bar->startMs};
}

// The count-in's clicks from 0 on; returns its length.
double addCountIn(std::vector<TimedEvent>& events, const Tune& tune, const Passage& passage,
                  double scale, double barlessBeatMs) {
  const CountIn count = countInOf(tune, passage, barlessBeatMs);
  const double beatMs = count.beatMs * scale;
  // The beat compared is the one at practice tempo: 500 ms in the tune at 50 percent lasts 1000
  // ms, which is 60 a minute. The test for above 0 keeps the division valid.
  const int bars = beatMs > 0 && 60000.0 / beatMs < Clicks::SlowBeatsPerMinute ? 2 : 1;
  for (int beat = 0; beat < bars * count.beatsPerBar; ++beat)
    addClick(events, rounded(beat * beatMs), !tune.bars.empty() && beat % count.beatsPerBar == 0);
  // Left unrounded, so that practicePass rounds the lead and a note's time together, once.
  return bars * count.beatsPerBar * beatMs;
}

double scaleOf(const PracticeChoice& choice) {
  // The clamp keeps the scale between 0.5 (200 percent) and 4 (25 percent), whatever the choice
  // holds.
  return 100.0 / std::clamp(choice.tempoPercent, PracticeChoice::SlowestPercent,
                            PracticeChoice::FastestPercent);
}

} // namespace

Pulse pulseAt(const Tune& tune, double ms, double barlessBeatMs) {
  // A passage of no length serves just to look up the bar at ms; the beat is returned in the
  // tune's own time, without the practice tempo.
  const CountIn count = countInOf(tune, Passage{ms, ms}, barlessBeatMs);
  return {count.beatMs, count.beatsPerBar, !tune.bars.empty()};
}

std::vector<TimedEvent> countInClicks(const Tune& tune, const PracticeChoice& choice,
                                      double barlessBeatMs) {
  std::vector<TimedEvent> events;
  const double leadMs =
      addCountIn(events, tune, passageOf(tune, choice), scaleOf(choice), barlessBeatMs);
  // PassEnd falls one beat after the last click, where the first note would be due.
  events.push_back({rounded(leadMs), TimedEvent::Kind::PassEnd, 0, 0});
  sortInTime(events);
  return events;
}

std::vector<TimedEvent> tuneEvents(const Tune& tune, double timeScale) {
  std::vector<TimedEvent> events;
  events.reserve(tune.notes.size() * 2 + tune.controls.size());
  // The end is rounded from the note's exact end, not from a rounded length, so notes that touch
  // in the tune still touch: at scale 1, one ending at 200.8 ms and one starting there both get
  // 201.
  for (const TuneNote& n : tune.notes)
    addNote(events, rounded(n.startMs * timeScale), rounded((n.startMs + n.lengthMs) * timeScale),
            n);
  for (const TuneControl& c : tune.controls)
    events.push_back({rounded(c.atMs * timeScale), TimedEvent::Kind::Pedal, c.controller, c.value});
  sortInTime(events);
  return events;
}

Passage passageOf(const Tune& tune, const PracticeChoice& choice) {
  if (choice.loop) {
    const Bar* first = barNumbered(tune.bars, choice.loop->from);
    const Bar* last = barNumbered(tune.bars, choice.loop->to);
    // If either bar is not found the whole tune is the passage, counted from 0 and not from its
    // first note.
    if (first && last)
      return {first->startMs, last->endMs};
  }
  return {0, tuneEndMs(tune)};
}

std::vector<TimedEvent> practicePass(const Tune& tune, const PracticeChoice& choice,
                                     const std::vector<bool>& leftOut, double barlessBeatMs) {
  const double scale = scaleOf(choice);
  const Passage passage = passageOf(tune, choice);
  std::vector<TimedEvent> events;

  double leadMs = 0;
  if (choice.countIn)
    leadMs = addCountIn(events, tune, passage, scale, barlessBeatMs);
  const auto at = [&](double tuneMs) {
    // With a lead of 4000 ms, a passage from 4000 ms and 50 percent, a note at 5000 ms comes at
    // 4000 + 1000 * 2 = 6000.
    return rounded(leadMs + (tuneMs - passage.fromMs) * scale);
  };
  const std::int64_t endMs = at(passage.toMs);

  for (std::size_t i = 0; i < tune.notes.size(); ++i) {
    const TuneNote& n = tune.notes[i];
    // A note beyond the end of leftOut is played.
    if ((i < leftOut.size() && leftOut[i]) || n.startMs < passage.fromMs - OnTheBarLineMs ||
        n.startMs >= passage.toMs - OnTheBarLineMs)
      continue;
    const double start = std::max(n.startMs, passage.fromMs);
    addNote(events, at(start), std::min(at(n.startMs + n.lengthMs), endMs), n);
  }

  // The pedals: as they stand at the passage's start, then as the tune moves them.
  std::array<std::optional<std::uint8_t>, 128> before{};
  // Marks the controllers this pass moves, so that each can be set back to 0 at its end.
  std::array<bool, 128> used{};
  for (const TuneControl& c : tune.controls) {
    if (c.atMs < passage.fromMs - OnTheBarLineMs) {
      // Later values overwrite earlier ones, which relies on the controls being in time order.
      before[c.controller & 0x7F] = c.value;
    } else if (c.atMs < passage.toMs - OnTheBarLineMs) {
      events.push_back({at(c.atMs), TimedEvent::Kind::Pedal, c.controller, c.value});
      used[c.controller & 0x7F] = true;
    }
  }
  for (std::size_t controller = 0; controller < before.size(); ++controller) {
    if (before[controller] && *before[controller] > 0) {
      events.push_back({at(passage.fromMs), TimedEvent::Kind::Pedal,
                        static_cast<std::uint8_t>(controller), *before[controller]});
      used[controller] = true;
    }
  }

  if (choice.metronome) {
    if (tune.bars.empty()) {
      // A beat of 0 or less would never reach the passage's end, so it gives no clicks at all.
      for (double beat = passage.fromMs; beat < passage.toMs - OnTheBarLineMs && barlessBeatMs > 0;
           beat += barlessBeatMs)
        addClick(events, at(beat), false);
    } else {
      for (const Bar& bar : tune.bars) {
        // Bars that merely overlap the passage are kept as well; the beats are then tested one by
        // one.
        if (bar.endMs <= passage.fromMs + OnTheBarLineMs ||
            bar.startMs >= passage.toMs - OnTheBarLineMs)
          continue;
        // The accent needs a beat exactly equal to the bar's start, and an upbeat gets none.
        for (double beat : beatStartsMs(bar))
          if (beat >= passage.fromMs - OnTheBarLineMs && beat < passage.toMs - OnTheBarLineMs)
            addClick(events, at(beat), bar.number != 0 && beat == bar.startMs);
      }
    }
  }

  // Nothing sounds past the pass: the last click's end too.
  for (TimedEvent& e : events)
    if (e.kind == TimedEvent::Kind::ClickOff)
      e.ms = std::min(e.ms, endMs);
  for (std::size_t controller = 0; controller < used.size(); ++controller)
    if (used[controller])
      events.push_back({endMs, TimedEvent::Kind::Pedal, static_cast<std::uint8_t>(controller), 0});
  // Placed at the passage's end and not after the last note, so a pass keeps its full length even
  // when it closes with a rest.
  events.push_back({endMs, TimedEvent::Kind::PassEnd, 0, 0});
  sortInTime(events);
  return events;
}

} // namespace sonvirel
