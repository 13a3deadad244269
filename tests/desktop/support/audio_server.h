#pragma once

#include <QString>

#include <optional>

namespace sonvirel::desktop {

// The tests' audio server, PulseAudio or PipeWire (with_servers.sh started it): stopped
// and started again as when a desktop's audio server restarts. Each returns whether it
// worked.
bool stopAudioServer();
bool startAudioServer();

// What the server logged about its streams over a stretch: where a silence inside a
// recording came from.
struct ServerTroubles {
  int playbackUnderruns = 0; // a playback stream ran dry: the sink played silence
  int graphXruns = 0;        // the server itself missed a cycle (PipeWire's graph)
  int recordingOverruns = 0; // a recording stream lost sound: the recorder's fault
  int slowestCycleMs = 0;    // the longest of the missed cycles: the server's own stall
};
// A mark in the server's log, and what it logged since; nothing where it cannot tell.
std::optional<QString> serverLogMark();
std::optional<ServerTroubles> serverTroublesSince(const QString& mark);
// "pulseaudio" or "pipewire".
QString audioServerName();

} // namespace sonvirel::desktop
