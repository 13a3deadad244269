#include "audio/audio_environment.h"

#include "audio/fluid_drivers.h"

#include <alsa/asoundlib.h>
#include <jack/jack.h>

#include <mutex>

namespace sonvirel {
namespace {

void quietAlsa(const char*, int, const char*, int, const char*, ...) {}
void quietJack(const char*) {}

} // namespace

void prepareAudioEnvironment() {
  static std::once_flag once;
  std::call_once(once, [] {
    quietFluidSynth();
    snd_lib_error_set_handler(quietAlsa);
    jack_set_error_function(quietJack);
    jack_set_info_function(quietJack);
  });
}

} // namespace sonvirel
