#pragma once

#include "notation/bars.h"
#include "notation/hand_split.h"
#include "notation/key_signature.h"
#include "notation/pitch_spelling.h"
#include "notation/tune.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace sonvirel {

// A melody as a score for two hands: the grand staff, bar by bar. Positions count in
// ticks, 12 to the quarter (48 to the whole note), so that sixteenths (3) and the
// triplets of a quarter (4) and of a half (8) are whole numbers.
inline constexpr int TicksPerQuarter = 12;
inline constexpr int TicksPerWhole = 4 * TicksPerQuarter;

enum class StaffClef : std::uint8_t { Treble, Bass };
enum class Stem : std::uint8_t { Up, Down };
enum class Beam : std::uint8_t { None, Begin, Continue, End };

// A written value: 0 whole, 1 half, 2 quarter, 3 eighth, 4 sixteenth; dotted or not;
// a triplet's value is written as the plain one, three in the time of two.
struct NoteValue {
  int kind = 2;
  bool dotted = false;
  bool triplet = false;
  friend bool operator==(const NoteValue&, const NoteValue&) = default;
  int ticks() const {
    const int plain = TicksPerWhole >> kind;
    return triplet ? plain * 2 / 3 : dotted ? plain * 3 / 2 : plain;
  }
};

struct ScoreNote {
  NoteNumber note = 60;
  SpelledPitch pitch;
  std::uint32_t tuneIndex = 0; // the note of the tune it writes
  bool tiedToNext = false;     // the same pitch goes on in the next event of its voice
  bool tiedFromBefore = false;
  bool accidental = false; // an accidental stands before it (a natural where alter is 0)
};

// A chord (one note or more on one stem) or a rest, in one voice.
struct ScoreEvent {
  int tick = 0; // from the piece's start
  NoteValue value;
  bool wholeBarRest = false; // a bar's rest, written in the middle whatever its meter
  Stem stem = Stem::Up;
  Beam beam = Beam::None;
  double startMs = 0;
  std::vector<ScoreNote> notes; // low to high; empty for a rest
  bool isRest() const { return notes.empty(); }
};

// The events of one voice in one bar, in order, filling the bar.
using ScoreVoice = std::vector<ScoreEvent>;

// One staff of one bar: one voice, or two where the hand's notes move apart (the upper
// voice with stems up, the lower with stems down).
struct ScoreStaffBar {
  std::vector<ScoreVoice> voices;
};

struct ScoreBar {
  int number = 1; // as printed; 0 for an upbeat
  Meter meter;
  bool meterShown = false; // the first bar, and wherever the meter changes
  int tick = 0;
  int ticks = 0;        // as long as its units: shorter than the meter in an upbeat
  int metricOffset = 0; // ticks of the meter before the bar's first unit (an upbeat)
  double startMs = 0;
  double endMs = 0;
  std::array<ScoreStaffBar, 2> staves; // treble, bass
};

struct Score {
  KeySignature key;
  std::vector<ScoreBar> bars;
  std::array<StaffClef, 2> clefs = {StaffClef::Treble, StaffClef::Bass};
};

// Ticks of one unit of the meter: 12 for a quarter, 6 for an eighth; a quarter where the
// lower number is not a power of two up to 16.
int unitTicksOf(const Meter& meter);

// Which hand plays each of the tune's notes (handsOf): the right on the treble staff, the
// left on the bass staff.
using Hands = std::vector<PianoHand>;

// Writes a tune as a score for its bars, the right hand's notes on the treble staff,
// the others on the bass staff. Every onset and end is put on the grid of its beat:
// sixteenths, or triplets where the beat's onsets in that hand lie closer to those
// (quarter and half beats only); a note shorter than that grid takes one step of it. A tune without
// bars is written on a plain 4/4 grid of its quarterMs (500 ms where that is unknown).
Score makeScore(const Tune& tune, const Hands& hands);

// A plain 4/4 grid of bars for a tune that has none: the quarter at quarterMs, as many
// bars as the last note needs.
Bars plainBars(const Tune& tune);

} // namespace sonvirel
