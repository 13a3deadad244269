#pragma once

#include "notation/bars.h"

#include <functional>
#include <vector>

namespace sonvirel {

// A meter that holds from a moment on, counted in quarter notes from the melody's start.
// A change that falls inside a bar ends that bar there: a first bar cut short so is an
// upbeat, bar 0.
struct MeterChange {
  double atQuarters = 0;
  Meter meter;
};

// The bars that cover a melody up to endQuarters (the last one whole), by its meters (4/4
// where none is given before the first change), with msAt turning quarters into the
// melody's milliseconds (its tempo map).
Bars barGrid(std::vector<MeterChange> changes, double endQuarters,
             const std::function<double(double quarters)>& msAt);

// The moments a metronome clicks in a bar: each unit of a simple meter, each dotted
// beat of a compound one (6/8, 9/8, 12/8: every third eighth).
std::vector<double> beatStartsMs(const Bar& bar);

// The bar a moment falls in; the first bar before it, the last after it; null without
// bars.
const Bar* barAt(const Bars& bars, double ms);

} // namespace sonvirel
