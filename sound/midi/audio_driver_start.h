#pragma once

#include <fluidsynth.h>

namespace sonvirel {

struct StartedAudio {
  fluid_audio_driver_t* driver = nullptr; // null when no driver started
  const char* name = "";
};

// Starts the first audio driver that works, PulseAudio (which PipeWire desktops
// serve too), then ALSA, then JACK, each with about 5 ms of output buffer at 48 kHz.
// render is called on the driver's own thread. Call prepareAudioEnvironment() first.
// With only set, tries that driver alone ("pulseaudio", "alsa" or "jack").
StartedAudio startAudioDriver(fluid_settings_t* settings, fluid_audio_func_t render, void* data,
                              const char* only = nullptr);

} // namespace sonvirel
