#pragma once

namespace sonvirel {

// How much sound waits in the output ahead of what is heard. A period is what one
// render call fills; a key pressed meanwhile sounds after what is queued. FluidSynth's
// one period of 5 ms clicked many times a minute: any wake-up of the audio thread or
// of the server later than that ran the stream dry. Four periods of 5.3 ms keep a key
// within about 20 ms of the press; where the audio server still runs dry (as on
// virtual machines whose idle cores wake up late), the PulseAudio output grows its
// queue by a period each time, up to eight.
struct AudioBuffering {
  int periodFrames;
  int periods;
};

inline constexpr AudioBuffering DesktopBuffering{256, 4};

} // namespace sonvirel
