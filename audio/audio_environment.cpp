#include "audio/audio_environment.h"

#include <alsa/asoundlib.h>
#include <fluidsynth.h>
#include <jack/jack.h>

#include <cstdlib>
#include <mutex>

namespace sonvirel {
namespace {

void quietFluid(int, const char*, void*) {}
void quietAlsa(const char*, int, const char*, int, const char*, ...) {}
void quietJack(const char*) {}

} // namespace

void prepareAudioEnvironment() {
  static std::once_flag once;
  std::call_once(once, [] {
    // Without overwriting: whoever set them before us knows better.
    ::setenv("JACK_NO_START_SERVER", "1", 0);
    // FluidSynth's PulseAudio driver would set this itself, from whatever thread
    // starts it; setenv is only safe while we are the only thread.
    ::setenv("PULSE_PROP_media.role", "music", 0);
    for (int level = FLUID_PANIC; level < LAST_LOG_LEVEL; ++level)
      fluid_set_log_function(level, quietFluid, nullptr);
    snd_lib_error_set_handler(quietAlsa);
    jack_set_error_function(quietJack);
    jack_set_info_function(quietJack);
  });
}

} // namespace sonvirel
