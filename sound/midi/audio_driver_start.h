#pragma once

#include <fluidsynth.h>

#include <string>

namespace sonvirel {

struct StartedAudio {
  fluid_audio_driver_t* driver = nullptr; // null when no driver started
  std::string name;                       // empty when no driver started
};

// Starts the first audio driver that works, PulseAudio (which PipeWire desktops
// serve too), then ALSA, then JACK, each with about 5 ms of output buffer at 48 kHz;
// or only the driver named in only, when it is not empty. render is called on the
// driver's own thread. Call prepareAudioEnvironment() first.
StartedAudio startAudioDriver(fluid_settings_t* settings, fluid_audio_func_t render, void* data,
                              const std::string& only = {});

} // namespace sonvirel
