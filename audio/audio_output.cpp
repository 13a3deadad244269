#include "audio/audio_output.h"

#include <cstdio>

namespace sonvirel {

void sayAudioLost(const std::string& driver) {
  std::fprintf(stderr, "Sonvirel lost its audio output (%s); trying to open it again.\n",
               driver.c_str());
}

void sayAudioBack(const char* when, const std::string& driver) {
  std::fprintf(stderr, "Sonvirel plays sound %s (%s).\n", when, driver.c_str());
}

} // namespace sonvirel
