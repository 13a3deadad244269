#include "sound/midi/audio_driver_start.h"

#include <string_view>

namespace sonvirel {
namespace {

// A period is what one callback renders; ALSA's buffer holds all periods, and
// PulseAudio's target length is one period (with its latency adjustment off).
struct Attempt {
  const char* driver;
  int periodSize;
  int periods;
};

constexpr Attempt attempts[] = {
    {"pulseaudio", 256, 2}, // 5.3 ms
    {"alsa", 64, 4},        // 5.3 ms in four periods, so one late wake-up does not drop out
    {"jack", 64, 2},        // the JACK server sets its own buffer
};

} // namespace

StartedAudio startAudioDriver(fluid_settings_t* settings, fluid_audio_func_t render, void* data,
                              const char* only) {
  fluid_settings_setint(settings, "audio.pulseaudio.adjust-latency", 0);
  // Empty: the driver would otherwise set the environment from this thread.
  fluid_settings_setstr(settings, "audio.pulseaudio.media-role", "");
  // Apart from "Sonvirel", the client that lists the MIDI ports.
  fluid_settings_setstr(settings, "audio.jack.id", "Sonvirel synthesizer");
  fluid_settings_setint(settings, "audio.jack.autoconnect", 1);
  for (const Attempt& attempt : attempts) {
    if (only && std::string_view(only) != attempt.driver)
      continue;
    fluid_settings_setstr(settings, "audio.driver", attempt.driver);
    fluid_settings_setint(settings, "audio.period-size", attempt.periodSize);
    fluid_settings_setint(settings, "audio.periods", attempt.periods);
    if (fluid_audio_driver_t* driver = new_fluid_audio_driver2(settings, render, data))
      return {driver, attempt.driver};
  }
  return {};
}

} // namespace sonvirel
