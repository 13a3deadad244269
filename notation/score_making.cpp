#include "notation/score.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace sonvirel {
namespace {

// A bar of the grid, before anything is written into it.
struct Unit {
  double startMs = 0;
  double endMs = 0;
  int tick = 0;
  int ticks = 0;
  bool triplet = false;
};

constexpr int SixteenthTicks = TicksPerWhole / 16;
// The bars a score has at most, the file's and those written after its last bar where
// its notes go on: enough for any file within the reader's limits at a sane tempo, and
// a bound for an absurd one.
constexpr std::size_t MaxBars = 100'000;
constexpr double ShortestUnitMs = 20;

// The beat within which eighths are beamed and a note does not hide the beat: the
// unit, or three of them in 6/8, 9/8, 12/8 (and 3/8).
int beatTicksOf(const Meter& meter) {
  const int unit = unitTicksOf(meter);
  return meter.beatUnit >= 8 && meter.beats % 3 == 0 ? 3 * unit : unit;
}

bool tripletsPossible(int unitTicks) { return unitTicks == 12 || unitTicks == 24; }

class Grid {
public:
  Grid(const Bars& given, double lastMs, Score& score) {
    for (const Bar& bar : given) {
      if (score.bars.size() >= MaxBars)
        return; // an absurd file's meters: the notes after these are not written
      add(bar, score);
    }
    // The notes go on after the file's last bar: more bars of its meter.
    while (!given.empty() && score.bars.size() < MaxBars && lastMs > endMs() + 1) {
      const Bar& last = given.back();
      Bar next{last.number + static_cast<int>(score.bars.size() - given.size()) + 1,
               last.meter,
               endMs(),
               0,
               {}};
      const double unitMs = std::max(ShortestUnitMs, units_.back().endMs - units_.back().startMs);
      for (int i = 0; i < std::max(1, last.meter.beats); ++i)
        next.unitStartsMs.push_back(next.startMs + i * unitMs);
      next.endMs = next.startMs + std::max(1, last.meter.beats) * unitMs;
      add(next, score);
    }
  }

  std::vector<Unit>& units() { return units_; }
  const std::vector<Unit>& units() const { return units_; }
  int endTick() const { return units_.empty() ? 0 : units_.back().tick + units_.back().ticks; }
  double endMs() const { return units_.empty() ? 0 : units_.back().endMs; }

  std::size_t unitAtMs(double ms) const {
    const auto it = std::upper_bound(units_.begin(), units_.end(), ms,
                                     [](double t, const Unit& u) { return t < u.startMs; });
    return it == units_.begin() ? 0 : static_cast<std::size_t>(it - units_.begin()) - 1;
  }
  std::size_t unitAtTick(double tick) const {
    const auto it = std::upper_bound(units_.begin(), units_.end(), tick,
                                     [](double t, const Unit& u) { return t < u.tick; });
    return it == units_.begin() ? 0 : static_cast<std::size_t>(it - units_.begin()) - 1;
  }

  double rawTick(double ms) const {
    const Unit& u = units_[unitAtMs(ms)];
    const double fraction = std::clamp((ms - u.startMs) / std::max(1e-9, u.endMs - u.startMs), 0.0,
                                       ms > endMs() ? 1.0 + (ms - endMs()) : 1.0);
    return std::clamp(u.tick + fraction * u.ticks, 0.0, static_cast<double>(endTick()));
  }

  static int step(const Unit& u) { return u.triplet ? u.ticks / 3 : SixteenthTicks; }

  int snap(double raw) const {
    const Unit& u = units_[unitAtTick(raw)];
    const int g = std::min(step(u), u.ticks);
    const int snapped = u.tick + static_cast<int>(std::lround((raw - u.tick) / g)) * g;
    return std::clamp(snapped, u.tick, u.tick + u.ticks);
  }

  double msAt(int tick) const {
    const Unit& u = units_[unitAtTick(tick)];
    return u.startMs + (u.endMs - u.startMs) * (tick - u.tick) / std::max(1, u.ticks);
  }

private:
  void add(const Bar& bar, Score& score) {
    ScoreBar written;
    written.number = bar.number;
    written.meter = bar.meter;
    written.meterShown = score.bars.empty() || !(score.bars.back().meter == bar.meter);
    written.tick = endTick();
    written.startMs = bar.startMs;
    written.endMs = bar.endMs;
    const int unitTicks = unitTicksOf(bar.meter);
    std::vector<double> starts = bar.unitStartsMs;
    if (starts.empty()) {
      const int n = std::max(1, bar.meter.beats);
      for (int i = 0; i < n; ++i)
        starts.push_back(bar.startMs + (bar.endMs - bar.startMs) * i / n);
    }
    for (std::size_t i = 0; i < starts.size(); ++i) {
      const double end = i + 1 < starts.size() ? starts[i + 1] : bar.endMs;
      units_.push_back(
          {starts[i], end, written.tick + static_cast<int>(i) * unitTicks, unitTicks, false});
    }
    written.ticks = static_cast<int>(starts.size()) * unitTicks;
    written.metricOffset =
        std::max(0, bar.meter.beats - static_cast<int>(starts.size())) * unitTicks;
    score.bars.push_back(std::move(written));
  }

  std::vector<Unit> units_;
};

struct PlacedNote {
  double rawStart = 0;
  double rawEnd = 0;
  int start = 0;
  int end = 0;
  std::uint32_t index = 0;
};

// Triplets where a beat's onsets, some of them off the sixteenths, lie nearer the
// triplet grid. The ends do not count: a player lets go early or late as the hand goes.
void chooseTriplets(Grid& grid, const std::vector<PlacedNote>& notes) {
  std::vector<Unit>& units = grid.units();
  std::vector<double> straightError(units.size()), tripletError(units.size());
  std::vector<int> offGrid(units.size());
  auto weigh = [&](double raw) {
    const std::size_t i = grid.unitAtTick(raw);
    const Unit& u = units[i];
    if (!tripletsPossible(u.ticks))
      return;
    const double at = raw - u.tick;
    const double third = u.ticks / 3.0;
    const double s = std::abs(at - SixteenthTicks * std::round(at / SixteenthTicks));
    const double t = std::abs(at - third * std::round(at / third));
    straightError[i] += s;
    tripletError[i] += t;
    offGrid[i] += s > 0.5 ? 1 : 0;
  };
  for (const PlacedNote& n : notes)
    weigh(n.rawStart);
  for (std::size_t i = 0; i < units.size(); ++i)
    units[i].triplet = offGrid[i] > 0 && tripletError[i] < straightError[i];
}

struct Chord {
  int start = 0;
  int end = 0;
  std::vector<std::uint32_t> notes;
};

// One hand's notes as at most two voices: a chord is the notes struck together that end
// together; where one voice still sounds, the next notes go to the other; where both
// sound, the upper voice's last chord is cut where the new one starts.
std::array<std::vector<Chord>, 2> voicesOf(std::vector<PlacedNote> notes, const Tune& tune) {
  std::sort(notes.begin(), notes.end(), [&](const PlacedNote& a, const PlacedNote& b) {
    if (a.start != b.start)
      return a.start < b.start;
    return tune.notes[a.index].note > tune.notes[b.index].note;
  });
  std::array<std::vector<Chord>, 2> voices;
  auto place = [&](Chord chord, bool mayMerge) {
    for (auto& v : voices)
      if (v.empty() || v.back().end <= chord.start) {
        v.push_back(std::move(chord));
        return;
      }
    std::vector<Chord>& upper = voices[0];
    if (upper.back().start == chord.start || mayMerge) {
      Chord& same = upper.back().start == chord.start ? upper.back() : voices[1].back();
      same.notes.insert(same.notes.end(), chord.notes.begin(), chord.notes.end());
      return;
    }
    upper.back().end = chord.start;
    upper.push_back(std::move(chord));
  };
  for (std::size_t i = 0; i < notes.size();) {
    std::size_t j = i;
    while (j < notes.size() && notes[j].start == notes[i].start)
      ++j;
    const int highestEnd = notes[i].end;
    Chord withTop{notes[i].start, highestEnd, {}}, rest{notes[i].start, 0, {}};
    std::vector<NoteNumber> seen;
    for (std::size_t k = i; k < j; ++k) {
      const NoteNumber pitch = tune.notes[notes[k].index].note;
      if (std::find(seen.begin(), seen.end(), pitch) != seen.end())
        continue; // the same key twice at once, as two tracks doubling it
      seen.push_back(pitch);
      if (notes[k].end == highestEnd) {
        withTop.notes.push_back(notes[k].index);
      } else {
        rest.notes.push_back(notes[k].index);
        rest.end = notes[k].end; // the lowest's end: they are sorted high to low
      }
    }
    place(std::move(withTop), false);
    if (!rest.notes.empty())
      place(std::move(rest), true);
    i = j;
  }
  for (auto& v : voices)
    for (Chord& c : v)
      std::sort(c.notes.begin(), c.notes.end(), [&](std::uint32_t a, std::uint32_t b) {
        return tune.notes[a].note < tune.notes[b].note;
      });
  return voices;
}

// Written values for the span [from, to) of a bar: the longest that fits without
// hiding a beat (a value up to a beat stays within one; a longer one starts on a beat),
// triplets within their beat.
std::vector<std::pair<int, NoteValue>> valuesFor(int from, int to, const ScoreBar& bar,
                                                 const Grid& grid, bool rest) {
  // A rest over a whole triplet beat (another voice's triplets) is a plain one.
  auto triplet = [&](const Unit& u) {
    return u.triplet && !(rest && from <= u.tick && to >= u.tick + u.ticks);
  };
  static constexpr NoteValue straight[] = {{0, false, false}, {1, true, false},  {1, false, false},
                                           {2, true, false},  {2, false, false}, {3, true, false},
                                           {3, false, false}, {4, false, false}};
  const int beat = beatTicksOf(bar.meter);
  std::vector<std::pair<int, NoteValue>> pieces;
  int t = from;
  while (t < to) {
    const std::size_t ui = grid.unitAtTick(t);
    const Unit& u = grid.units()[ui];
    std::optional<NoteValue> chosen;
    if (triplet(u)) {
      const int limit = std::min(to, u.tick + u.ticks) - t;
      const int kind = u.ticks == 24 ? 1 : 2;
      for (NoteValue v : {NoteValue{kind, false, true}, NoteValue{kind + 1, false, true}})
        if (!chosen && v.ticks() <= limit)
          chosen = v;
    } else {
      int limit = to;
      for (std::size_t k = ui + 1; k < grid.units().size() && grid.units()[k].tick < to; ++k)
        if (triplet(grid.units()[k])) {
          limit = grid.units()[k].tick;
          break;
        }
      const int p = t - bar.tick + bar.metricOffset;
      for (NoteValue v : straight) {
        const int len = v.ticks();
        if (len > limit - t)
          continue;
        const bool fits = len <= beat ? p / beat == (p + len - 1) / beat : p % beat == 0;
        if (fits) {
          chosen = v;
          break;
        }
      }
    }
    const NoteValue value = chosen ? *chosen : NoteValue{4, false, false};
    pieces.emplace_back(t, value);
    t += std::max(1, value.ticks());
  }
  return pieces;
}

int middleStep(StaffClef clef) { return clef == StaffClef::Treble ? 4 * 7 + 6 : 3 * 7 + 1; }

// Stems and beams of one voice in one bar. Eighths and shorter are beamed within their
// beat (a triplet within its own); a rest breaks the beam. The note farthest from the
// middle line decides a stem, or a beamed group's; a tie, down. Two voices: up, down.
void stemsAndBeams(ScoreVoice& voice, const ScoreBar& bar, const Grid& grid, StaffClef clef,
                   std::optional<Stem> forced) {
  const int beat = beatTicksOf(bar.meter);
  auto groupOf = [&](const ScoreEvent& e) {
    const std::size_t ui = grid.unitAtTick(e.tick);
    if (grid.units()[ui].triplet)
      return -1 - static_cast<int>(ui);
    return (e.tick - bar.tick + bar.metricOffset) / beat;
  };
  auto beamable = [](const ScoreEvent& e) { return !e.isRest() && e.value.kind >= 3; };
  const int mid = middleStep(clef);
  for (std::size_t i = 0; i < voice.size();) {
    std::size_t j = i + 1;
    if (beamable(voice[i]))
      while (j < voice.size() && beamable(voice[j]) && groupOf(voice[j]) == groupOf(voice[i]))
        ++j;
    int above = -1000, below = -1000;
    for (std::size_t k = i; k < j; ++k)
      for (const ScoreNote& n : voice[k].notes) {
        above = std::max(above, n.pitch.staffStep() - mid);
        below = std::max(below, mid - n.pitch.staffStep());
      }
    const Stem stem = forced ? *forced : above >= below ? Stem::Down : Stem::Up;
    for (std::size_t k = i; k < j; ++k) {
      voice[k].stem = stem;
      voice[k].beam = j - i < 2    ? Beam::None
                      : k == i     ? Beam::Begin
                      : k + 1 == j ? Beam::End
                                   : Beam::Continue;
    }
    i = j;
  }
}

// An accidental wherever a note differs from its key, or from the same step earlier
// in the bar; a note tied over the bar line carries its own without one.
void accidentals(ScoreStaffBar& staff, KeySignature key) {
  std::vector<std::pair<int, ScoreNote*>> byTick;
  for (ScoreVoice& v : staff.voices)
    for (ScoreEvent& e : v)
      for (ScoreNote& n : e.notes)
        byTick.emplace_back(e.tick, &n);
  std::stable_sort(byTick.begin(), byTick.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<std::pair<int, int>> current; // staff step, alteration
  for (auto& [tick, note] : byTick) {
    const int step = note->pitch.staffStep();
    auto it = std::find_if(current.begin(), current.end(),
                           [&](const auto& c) { return c.first == step; });
    const int now = it != current.end() ? it->second : keyAlter(key, note->pitch.letter);
    note->accidental = !note->tiedFromBefore && note->pitch.alter != now;
    if (it != current.end())
      it->second = note->pitch.alter;
    else
      current.emplace_back(step, note->pitch.alter);
  }
}

void writeVoice(const std::vector<Chord>& chords, std::size_t& first, ScoreBar& bar, bool always,
                const Tune& tune, KeySignature key, const Grid& grid, ScoreVoice& out) {
  const int barEnd = bar.tick + bar.ticks;
  while (first < chords.size() && chords[first].end <= bar.tick)
    ++first;
  const bool any = first < chords.size() && chords[first].start < barEnd;
  if (!any && !always)
    return;
  if (!any) {
    ScoreEvent rest;
    rest.tick = bar.tick;
    rest.wholeBarRest = true;
    rest.value = {0, false, false};
    rest.startMs = bar.startMs;
    out.push_back(std::move(rest));
    return;
  }
  auto emit = [&](int from, int to, const Chord* chord) {
    const auto pieces = valuesFor(from, to, bar, grid, chord == nullptr);
    for (std::size_t p = 0; p < pieces.size(); ++p) {
      ScoreEvent e;
      e.tick = pieces[p].first;
      e.value = pieces[p].second;
      e.startMs = grid.msAt(e.tick);
      if (chord)
        for (std::uint32_t index : chord->notes) {
          ScoreNote n;
          n.note = tune.notes[index].note;
          n.pitch = spell(n.note, key);
          n.tuneIndex = index;
          n.tiedFromBefore = p > 0 || chord->start < from;
          n.tiedToNext = p + 1 < pieces.size() || chord->end > to;
          e.notes.push_back(n);
        }
      out.push_back(std::move(e));
    }
  };
  int at = bar.tick;
  for (std::size_t k = first; k < chords.size() && chords[k].start < barEnd; ++k) {
    const Chord& c = chords[k];
    const int from = std::max(c.start, bar.tick), to = std::min(c.end, barEnd);
    if (from >= to)
      continue;
    if (from > at)
      emit(at, from, nullptr);
    emit(from, to, &c);
    at = to;
  }
  if (at < barEnd)
    emit(at, barEnd, nullptr);
}

} // namespace

int unitTicksOf(const Meter& meter) {
  switch (meter.beatUnit) {
  case 1:
  case 2:
  case 4:
  case 8:
  case 16:
    return TicksPerWhole / meter.beatUnit;
  default:
    return TicksPerQuarter;
  }
}

Bars plainBars(const Tune& tune) {
  double quarter = tune.quarterMs > 0 ? tune.quarterMs : 500;
  // A quarter faster than 300 a minute reads as an eighth, slower than 30 as a half.
  while (quarter < 200)
    quarter *= 2;
  while (quarter > 2000)
    quarter /= 2;
  double last = 0;
  for (const TuneNote& n : tune.notes)
    last = std::max(last, n.startMs + n.lengthMs);
  const auto count = std::clamp<std::size_t>(
      static_cast<std::size_t>(std::ceil(last / (4 * quarter) - 1e-9)), 1, MaxBars);
  Bars bars;
  bars.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    Bar bar{static_cast<int>(i) + 1, {4, 4}, i * 4 * quarter, (i + 1) * 4 * quarter, {}};
    for (int u = 0; u < 4; ++u)
      bar.unitStartsMs.push_back(bar.startMs + u * quarter);
    bars.push_back(std::move(bar));
  }
  return bars;
}

Score makeScore(const Tune& tune, const Hands& hands) {
  Score score;
  score.key = keyOf(tune);
  double lastMs = 0;
  for (const TuneNote& n : tune.notes)
    lastMs = std::max(lastMs, n.startMs + n.lengthMs);
  Grid grid(tune.bars.empty() ? plainBars(tune) : tune.bars, lastMs, score);
  if (score.bars.empty())
    return score;

  std::vector<PlacedNote> placed;
  placed.reserve(tune.notes.size());
  for (std::uint32_t i = 0; i < tune.notes.size(); ++i) {
    const TuneNote& n = tune.notes[i];
    if (n.startMs >= grid.endMs())
      continue; // beyond the last bar an absurd file may have
    placed.push_back({grid.rawTick(n.startMs), grid.rawTick(n.startMs + n.lengthMs), 0, 0, i});
  }
  std::array<std::vector<PlacedNote>, 2> byStaff;
  for (const PlacedNote& p : placed) {
    const bool right = p.index < hands.size() ? hands[p.index] == PianoHand::Right
                                              : tune.notes[p.index].note >= 60;
    byStaff[right ? 0 : 1].push_back(p);
  }

  for (int s = 0; s < 2; ++s) {
    // Each hand its own triplets: two against three is two grids at once.
    std::vector<PlacedNote>& notes = byStaff[static_cast<std::size_t>(s)];
    chooseTriplets(grid, notes);
    std::erase_if(notes, [&](PlacedNote& p) {
      p.start = grid.snap(p.rawStart);
      p.end = grid.snap(p.rawEnd);
      if (p.end <= p.start) {
        const Unit& u = grid.units()[grid.unitAtTick(p.start)];
        p.end = std::min(grid.endTick(), p.start + Grid::step(u));
      }
      return p.start >= grid.endTick();
    });
    const auto voices = voicesOf(std::move(notes), tune);
    std::array<std::size_t, 2> first{};
    for (ScoreBar& bar : score.bars) {
      ScoreStaffBar& staff = bar.staves[static_cast<std::size_t>(s)];
      staff.voices.resize(2);
      for (std::size_t v = 0; v < 2; ++v)
        writeVoice(voices[v], first[v], bar, v == 0, tune, score.key, grid, staff.voices[v]);
      if (staff.voices[1].empty())
        staff.voices.pop_back();
      const bool two = staff.voices.size() == 2;
      for (std::size_t v = 0; v < staff.voices.size(); ++v)
        stemsAndBeams(staff.voices[v], bar, grid, score.clefs[static_cast<std::size_t>(s)],
                      two ? std::optional<Stem>(v == 0 ? Stem::Up : Stem::Down) : std::nullopt);
      accidentals(staff, score.key);
    }
  }
  return score;
}

} // namespace sonvirel
