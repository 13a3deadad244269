#pragma once

#include <cstdint>
#include <optional>

namespace sonvirel {

// How much sound the output keeps queued at the audio server, learned from how late
// the server's requests come on this machine. Clean comes first: after the stream ran
// dry, the queue grows once to cover the worst lateness seen, with headroom; it never
// shrinks while sound plays, only in a silence after a clean stretch, and never below
// what the requests' lateness since the last growth needs, so it settles within the
// first minutes of sound as low as the machine allows. Pure logic: times are passed in.
//
// The queue counts a margin that absorbs late requests plus two periods on their way;
// what the stream asks of the server follows from the margin (stream_request.h), and
// the margin is what the server still holds when it asks again.
class LearnedQueue {
public:
  static constexpr double PeriodMs = 256 * 1000.0 / 48000; // one render period
  static constexpr int ShortestMs = 22;                    // a 11 ms margin
  static constexpr int DefaultMs = 54;                     // a 43 ms margin
  static constexpr int LongestMs = 200;
  // A grown queue covers the worst lateness this many times over, and is at least this
  // many times the last one: growing by a period only meant growing again and again.
  static constexpr double Headroom = 1.5;
  static constexpr double LeastGrowth = 1.25;
  // Underflows reported this soon after a change still come from the old queue.
  static constexpr std::int64_t SettlingMs = 1000;
  // Clean for this long (and silent now): the queue may shrink, by at most a quarter.
  // From the 54 ms a start begins with, a server that asks on time settles at the
  // shortest after four such stretches, in three minutes.
  static constexpr std::int64_t CleanStretchMs = 45 * 1000;
  static constexpr double MostShrink = 0.75;

  struct Growth {
    int latestRequestMs; // the worst lateness seen, rounded up
    int queueMs;         // the queue from now on
  };

  LearnedQueue(int startMs, std::int64_t nowMs);

  int queueMs() const { return queueMs_; }
  // The margin that absorbs late requests, and what the server may ask for at once.
  double marginMs() const { return marginMs(queueMs_); }
  static constexpr double marginMs(int queueMs) { return queueMs - 2 * PeriodMs; }
  double leastRequestMs() const { return marginMs() / 2; }

  // A request of the server came lateMs after it was due (0 when on time).
  void requestCame(double lateMs);
  // After each block handed to the server: the underflows it reported so far, and
  // whether the block followed a deliberate pause (whose own underflow is no fault).
  // Returns the growth when the queue grew.
  std::optional<Growth> afterBlock(unsigned underflows, bool afterPause, std::int64_t nowMs);
  // The output has gone silent: the new queue when it shrank.
  std::optional<int> inSilence(std::int64_t nowMs);

private:
  int queueMs_;
  unsigned underflowsSeen_ = 0;
  double worstLateMs_ = 0;      // since the last growth
  std::int64_t changedAtMs_;    // start, growth or shrinking
  std::int64_t grownAtMs_ = -1; // -1 before any growth
};

// The queue a start begins with, from what was kept: the default when there is none,
// within the limits otherwise.
int startingQueueMs(std::optional<int> keptMs);

} // namespace sonvirel
