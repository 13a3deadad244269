#pragma once

#include <optional>

namespace sonvirel {

// How late each of the server's requests came, for LearnedQueue. What the last request
// asked for lasts until its data runs out: a request is late by what it took beyond
// that, for the server to ask or for us to render (a stall of ours runs the stream dry
// as well). The server plays only once the queue is full: the first fill after a start,
// a pause or running dry is measured from when it was handed over, since nothing played
// while it rendered. Pure logic: times, in milliseconds of a steady clock, are passed in.
class RequestLateness {
public:
  // The stream starts anew (connected, or out of a deliberate pause): the next request
  // is the first of a new measure.
  void restart();
  // A request for requestedMs, asked at askedMs and answered (rendered and handed over)
  // at answeredMs: how late it came, or nothing when there is no measure yet.
  std::optional<double> answered(double askedMs, double requestedMs, double answeredMs);
  // The server reported that the stream ran dry: it waits for the next fill.
  void ranDry();
  // The server reported that it began playing at atMs (a server whose sink wakes from
  // suspension begins later than the fill): nothing lasted down before.
  void startedPlaying(double atMs);

private:
  double lastFromMs_ = 0; // when the last request's data began to last
  double lastAnsweredMs_ = 0;
  double lastRequestMs_ = -1; // -1: nothing to compare with
  bool filling_ = true;       // the server waits for the queue to fill
};

} // namespace sonvirel
