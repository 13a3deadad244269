#pragma once

#include <cstdint>
#include <vector>

namespace sonvirel {

// Ticks to milliseconds for a whole file: tempo changes from every track apply to all
// of them from their tick on; before the first, 120 beats a minute.
class TempoMap {
public:
  // Ticks per quarter note (metrical time).
  explicit TempoMap(int ticksPerQuarter);
  // Fixed time: SMPTE frames a second (24, 25, 29.97 or 30) times ticks per frame.
  static TempoMap fixed(double ticksPerSecond);

  // In the order they come; changes at one tick: the last one read holds.
  void addTempo(std::uint64_t tick, std::uint32_t microsecondsPerQuarter);
  // After every addTempo, before the first msAt.
  void finish();
  double msAt(double tick) const;
  // A quarter note in ticks; in fixed time, a quarter at 120 beats a minute.
  double ticksPerQuarter() const;

private:
  struct Segment {
    std::uint64_t tick;
    double ms;        // at tick
    double msPerTick; // from tick on
    std::uint64_t order = 0;
  };
  TempoMap() = default;

  double ticksPerQuarter_ = 0; // 0: fixed time, no tempo changes apply
  double ticksPerSecond_ = 0;  // in fixed time
  std::vector<Segment> segments_;
};

} // namespace sonvirel
