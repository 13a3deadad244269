#pragma once

namespace sonvirel::desktop {

// The tests' audio server, PulseAudio or PipeWire (with_servers.sh started it): stopped and started
// again as when a desktop's audio server restarts. Each returns whether it worked.
bool stopAudioServer();
bool startAudioServer();

} // namespace sonvirel::desktop
