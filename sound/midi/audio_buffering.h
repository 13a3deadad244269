#pragma once

namespace sonvirel {

// How much sound waits in the output ahead of what is heard. A period is what one
// render call fills; a key pressed meanwhile sounds at the next period, after what is
// buffered. One period of 5 ms was too little: any wake-up of the audio thread later
// than that was heard as a click, many times a minute on a busy machine. Three periods
// of 2.7 ms let the thread come 5 ms late without a click, and a key still sounds
// within about 10 ms.
struct AudioBuffering {
  int periodFrames;
  int periods;
};

inline constexpr AudioBuffering DesktopBuffering{128, 3};

} // namespace sonvirel
