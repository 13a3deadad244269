#include "midifile/tempo_map.h"

#include <algorithm>

namespace sonvirel {

namespace {
constexpr std::uint32_t DefaultMicrosecondsPerQuarter = 500'000;
}

TempoMap::TempoMap(int ticksPerQuarter) : ticksPerQuarter_(ticksPerQuarter) {
  segments_.push_back({0, 0, DefaultMicrosecondsPerQuarter / 1000.0 / ticksPerQuarter_});
}

TempoMap TempoMap::fixed(double ticksPerSecond) {
  TempoMap map;
  map.ticksPerSecond_ = ticksPerSecond;
  map.segments_.push_back({0, 0, 1000.0 / ticksPerSecond});
  return map;
}

void TempoMap::addTempo(std::uint64_t tick, std::uint32_t microsecondsPerQuarter) {
  if (ticksPerQuarter_ == 0)
    return;
  segments_.push_back({tick, 0, microsecondsPerQuarter / 1000.0 / ticksPerQuarter_,
                       static_cast<std::uint64_t>(segments_.size())});
}

void TempoMap::finish() {
  std::stable_sort(segments_.begin(), segments_.end(),
                   [](const Segment& a, const Segment& b) { return a.tick < b.tick; });
  // Of several changes at one tick, the last one read holds.
  std::vector<Segment> kept;
  for (const Segment& s : segments_) {
    if (!kept.empty() && kept.back().tick == s.tick)
      kept.back() = s;
    else
      kept.push_back(s);
  }
  for (std::size_t i = 1; i < kept.size(); ++i)
    kept[i].ms = kept[i - 1].ms +
                 static_cast<double>(kept[i].tick - kept[i - 1].tick) * kept[i - 1].msPerTick;
  segments_ = std::move(kept);
}

double TempoMap::msAt(double tick) const {
  const auto after =
      std::upper_bound(segments_.begin(), segments_.end(), tick,
                       [](double t, const Segment& s) { return t < static_cast<double>(s.tick); });
  const Segment& s = *(after - 1);
  return s.ms + (tick - static_cast<double>(s.tick)) * s.msPerTick;
}

double TempoMap::ticksPerQuarter() const {
  return ticksPerQuarter_ > 0 ? ticksPerQuarter_ : ticksPerSecond_ / 2;
}

} // namespace sonvirel
