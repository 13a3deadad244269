#include "audio/audio_driver_names.h"

#include <fluidsynth.h>

#include <algorithm>

namespace sonvirel {
namespace {

void collect(void* data, const char*, const char* option) {
  static_cast<std::vector<std::string>*>(data)->push_back(option);
}

} // namespace

std::vector<std::string> offeredAudioDrivers() {
  std::vector<std::string> names;
  fluid_settings_t* settings = new_fluid_settings();
  if (!settings)
    return names;
  fluid_settings_foreach_option(settings, "audio.driver", &names, collect);
  delete_fluid_settings(settings);
  // "file" writes a WAV file instead of playing, and cannot take our renderer anyway.
  std::erase(names, std::string("file"));
  std::sort(names.begin(), names.end());
  return names;
}

} // namespace sonvirel
