#pragma once

#include "audio/audio_output.h"

#include <fluidsynth.h>

#include <memory>
#include <string>

namespace sonvirel {

struct StartedAudio {
  std::unique_ptr<AudioOutput> output; // null when none started
  std::string name;                    // empty when none started
};

// Starts the first audio output that works, PulseAudio (which PipeWire desktops serve
// too), then ALSA, then JACK, each buffered as DesktopBuffering says; or only the driver
// named in only, when it is not empty. render is called on the output's own thread.
// Call prepareAudioEnvironment() first.
StartedAudio startAudioDriver(fluid_settings_t* settings, fluid_audio_func_t render, void* data,
                              const std::string& only = {});

} // namespace sonvirel
