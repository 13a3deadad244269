#pragma once

namespace sonvirel {

// How much sound waits in the output ahead of what is heard. A period is what one
// render call fills; a key pressed meanwhile sounds after what is queued. FluidSynth's
// one period of 5 ms clicked many times a minute: any wake-up of the audio thread or
// of the server later than that ran the stream dry. On a virtual machine whose idle
// cores wake up to 11 ms late, 4 x 256 frames (21 ms) still clicked about 8 times a
// minute; 4 x 384 frames (32 ms, fewer wake-ups each second) about once a minute.
struct AudioBuffering {
  int periodFrames;
  int periods;
};

inline constexpr AudioBuffering DesktopBuffering{384, 4};

} // namespace sonvirel
