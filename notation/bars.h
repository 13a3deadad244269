#pragma once

#include <cstdint>
#include <vector>

namespace sonvirel {

// A time signature as printed: 3/4, 6/8, 2/2.
struct Meter {
  int beats = 4;    // the upper number
  int beatUnit = 4; // the lower number: 4 a quarter, 8 an eighth
  friend bool operator==(const Meter&, const Meter&) = default;
};

// One bar of a melody, in milliseconds from the melody's start at its own tempo (the
// times of `TuneNote`). The tempo may change inside a bar, so every unit of the meter
// (each quarter of 3/4, each eighth of 6/8) has its own start: the score's grid, and
// the metronome's beats where the meter is simple.
struct Bar {
  int number = 1; // as printed: an upbeat, shorter than its meter, is bar 0
  Meter meter;
  double startMs = 0;
  double endMs = 0;
  std::vector<double>
      unitStartsMs; // meter.beats of them (fewer in an upbeat), the first at startMs
};

// A melody's bars in order, each starting where the one before ends. Empty where the
// melody has no bars (an opened script: its beat is the tone length).
using Bars = std::vector<Bar>;

} // namespace sonvirel
