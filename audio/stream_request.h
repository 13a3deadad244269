#pragma once

namespace sonvirel {

class LearnedQueue;

// What the playback stream asks of the server for a queue, in milliseconds: the target
// length (the whole latency, the server's own part included, as the stream adjusts the
// latency) and the least it asks for at once.
struct StreamRequest {
  double targetMs;
  double leastRequestMs;
};

// Either server takes two requests of half the margin each. PulseAudio, as the stream
// adjusts the latency, gives the sink (target - 2 x least request) / 2 and keeps the rest
// in the stream's own buffer, which falls to half the target before the server asks
// again: a target of twice the margin keeps the margin there. pipewire-pulse runs
// PipeWire's whole graph at a period it derives from the request, (target - 2 x least
// request) / 2; a graph that misses a cycle, because a thread of the server woke late,
// plays silence for it without an underflow told to us. So there the target adds two
// graph periods of PipeWire's own default length to the margin: the graph runs no faster
// than PipeWire runs it for anyone, which rides out the few milliseconds by which a
// desktop wakes a thread late.
StreamRequest streamRequest(const LearnedQueue& queue, bool onPipeWire);

} // namespace sonvirel
