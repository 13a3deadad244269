#pragma once

namespace sonvirel::desktop {

// The tests' PulseAudio server (with_servers.sh started it): stopped and started again
// as when a desktop's audio server restarts. Each returns whether it worked.
bool stopAudioServer();
bool startAudioServer();

} // namespace sonvirel::desktop
