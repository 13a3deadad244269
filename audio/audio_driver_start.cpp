#include "audio/audio_driver_start.h"

#include "audio/audio_buffering.h"
#include "audio/pulse_output.h"

namespace sonvirel {
namespace {

constexpr const char* Tried[] = {"pulseaudio", "alsa", "jack"};

std::unique_ptr<AudioOutput> startOne(const std::string& name, fluid_settings_t* settings,
                                      fluid_audio_func_t render, void* data) {
  double rate = 0;
  fluid_settings_getnum(settings, "synth.sample-rate", &rate);
  if (name == "pulseaudio")
    return PulseOutput::open(rate, DesktopBuffering, render, data);
  fluid_settings_setstr(settings, "audio.driver", name.c_str());
  if (name == "alsa") {
    // ALSA's buffer holds all periods: the same length as PulseAudio's.
    fluid_settings_setint(settings, "audio.period-size", DesktopBuffering.periodFrames);
    fluid_settings_setint(settings, "audio.periods", DesktopBuffering.periods);
  }
  // JACK's server sets the buffer; another driver keeps FluidSynth's own.
  fluid_audio_driver_t* driver = new_fluid_audio_driver2(settings, render, data);
  if (!driver)
    return nullptr;
  return std::make_unique<FluidAudioOutput>(driver);
}

} // namespace

StartedAudio startAudioDriver(fluid_settings_t* settings, fluid_audio_func_t render, void* data,
                              const std::string& only) {
  // Apart from "Sonvirel", the client that lists the MIDI ports.
  fluid_settings_setstr(settings, "audio.jack.id", "Sonvirel synthesizer");
  fluid_settings_setint(settings, "audio.jack.autoconnect", 1);
  if (!only.empty()) {
    std::unique_ptr<AudioOutput> output = startOne(only, settings, render, data);
    std::string name = output ? only : std::string();
    return {std::move(output), std::move(name)};
  }
  for (const char* name : Tried) {
    if (std::unique_ptr<AudioOutput> output = startOne(name, settings, render, data))
      return {std::move(output), name};
  }
  return {};
}

} // namespace sonvirel
