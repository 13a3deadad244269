#include "notation/bar_grid.h"

#include <algorithm>
#include <cmath>

namespace sonvirel {
namespace {

// The most bars and beats a melody may have: far beyond any piece (ten hours at 120 beats
// a minute is 72,000 beats), and a bound on what an absurd file's meters can cost.
constexpr std::size_t MostBars = 200'000;
constexpr std::size_t MostUnits = 1'000'000;
// Meter arithmetic in quarters meets rounding; closer than this counts as the same moment.
constexpr double SameQuarters = 1e-6;

double quartersPerUnit(const Meter& meter) { return 4.0 / meter.beatUnit; }

bool usable(const Meter& meter) {
  return meter.beats > 0 && meter.beatUnit > 0 && meter.beats <= 64 && meter.beatUnit <= 64;
}

} // namespace

Bars barGrid(std::vector<MeterChange> changes, double endQuarters,
             const std::function<double(double)>& msAt) {
  std::erase_if(changes, [](const MeterChange& c) { return !usable(c.meter) || c.atQuarters < 0; });
  std::stable_sort(changes.begin(), changes.end(), [](const MeterChange& a, const MeterChange& b) {
    return a.atQuarters < b.atQuarters;
  });
  if (changes.empty() || changes.front().atQuarters > SameQuarters)
    changes.insert(changes.begin(), {0, Meter{}});

  Bars bars;
  std::size_t next = 0; // the next change to take effect
  Meter meter;
  double at = 0;
  int number = 1;
  std::size_t units = 0;
  while ((at < endQuarters - SameQuarters || bars.empty()) && bars.size() < MostBars &&
         units < MostUnits) {
    // Of several changes at one moment, the last holds.
    while (next < changes.size() && changes[next].atQuarters <= at + SameQuarters)
      meter = changes[next++].meter;
    const double unit = quartersPerUnit(meter);
    double end = at + meter.beats * unit;
    if (next < changes.size() && changes[next].atQuarters < end - SameQuarters)
      end = changes[next].atQuarters;
    const bool cutShort = end < at + meter.beats * unit - SameQuarters;
    if (bars.empty() && cutShort)
      number = 0;
    Bar bar;
    bar.number = number++;
    bar.meter = meter;
    bar.startMs = msAt(at);
    bar.endMs = msAt(end);
    // An upbeat's units lie before its end, as printed: the last of them ends the bar.
    const double firstUnit =
        cutShort && bars.empty() ? end - std::ceil((end - at) / unit - SameQuarters) * unit : at;
    for (double u = firstUnit; u < end - SameQuarters; u += unit)
      bar.unitStartsMs.push_back(msAt(std::max(u, at)));
    units += bar.unitStartsMs.size();
    bars.push_back(std::move(bar));
    at = end;
  }
  return bars;
}

std::vector<double> beatStartsMs(const Bar& bar) {
  const bool compound = bar.meter.beatUnit >= 8 && bar.meter.beats > 3 && bar.meter.beats % 3 == 0;
  if (!compound)
    return bar.unitStartsMs;
  std::vector<double> beats;
  // Counted from the bar's end, so that an upbeat's beats fall where the full bar's would.
  const auto units = static_cast<int>(bar.unitStartsMs.size());
  const int full = bar.meter.beats;
  for (int i = 0; i < units; ++i)
    if ((full - units + i) % 3 == 0)
      beats.push_back(bar.unitStartsMs[static_cast<std::size_t>(i)]);
  if (beats.empty() && !bar.unitStartsMs.empty())
    beats.push_back(bar.unitStartsMs.front());
  return beats;
}

const Bar* barAt(const Bars& bars, double ms) {
  if (bars.empty())
    return nullptr;
  const auto after = std::upper_bound(bars.begin(), bars.end(), ms,
                                      [](double t, const Bar& b) { return t < b.startMs; });
  return after == bars.begin() ? &bars.front() : &*(after - 1);
}

} // namespace sonvirel
