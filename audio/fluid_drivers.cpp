#include "audio/fluid_drivers.h"

#include "audio/audio_driver_names.h"

#include <fluidsynth.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace sonvirel {
namespace {

constexpr int PeriodFrames = 256;

int fillFromFeed(void* feed, int frames, int nfx, float* fx[], int nout, float* out[]) {
  for (int i = 0; fx && i < nfx; ++i) {
    if (fx[i])
      std::memset(fx[i], 0, sizeof(float) * static_cast<std::size_t>(frames));
  }
  if (nout < 2) {
    for (int i = 0; i < nout; ++i)
      std::memset(out[i], 0, sizeof(float) * static_cast<std::size_t>(frames));
    return FLUID_OK;
  }
  static_cast<AudioFeed*>(feed)->fill(out[0], out[1], frames);
  return FLUID_OK;
}

class FluidDriverOutput : public AudioOutput {
public:
  FluidDriverOutput(fluid_settings_t* settings, fluid_audio_driver_t* driver)
      : settings_(settings), driver_(driver) {}
  ~FluidDriverOutput() override {
    delete_fluid_audio_driver(driver_);
    delete_fluid_settings(settings_);
  }
  FluidDriverOutput(const FluidDriverOutput&) = delete;
  FluidDriverOutput& operator=(const FluidDriverOutput&) = delete;
  // Its thread ends when the server goes away.
  bool recoversByItself() const override { return false; }

private:
  fluid_settings_t* const settings_;
  fluid_audio_driver_t* const driver_;
};

void collect(void* data, const char*, const char* option) {
  static_cast<std::vector<std::string>*>(data)->push_back(option);
}

void quiet(int, const char*, void*) {}

} // namespace

std::unique_ptr<AudioOutput> openFluidDriver(const std::string& name, const OutputSetup& setup,
                                             AudioFeed& feed) {
  fluid_settings_t* settings = new_fluid_settings();
  if (!settings)
    return nullptr;
  fluid_settings_setnum(settings, "synth.sample-rate", setup.sampleRate);
  fluid_settings_setstr(settings, "audio.driver", name.c_str());
  // Apart from "Sonvirel", the client that lists the MIDI ports. JACK's server sets
  // its own buffer.
  fluid_settings_setstr(settings, "audio.jack.id", "Sonvirel synthesizer");
  fluid_settings_setint(settings, "audio.jack.autoconnect", 1);
  if (name == "alsa") {
    // The sound card's buffer holds what a PulseAudio stream would keep queued.
    const double periodMs = 1000.0 * PeriodFrames / setup.sampleRate;
    const int periods = std::max(2, static_cast<int>(std::ceil(setup.queueMs / periodMs)));
    fluid_settings_setint(settings, "audio.period-size", PeriodFrames);
    fluid_settings_setint(settings, "audio.periods", periods);
  }
  fluid_audio_driver_t* driver = new_fluid_audio_driver2(settings, fillFromFeed, &feed);
  if (!driver) {
    delete_fluid_settings(settings);
    return nullptr;
  }
  return std::make_unique<FluidDriverOutput>(settings, driver);
}

std::vector<std::string> offeredAudioDrivers() {
  std::vector<std::string> names;
  fluid_settings_t* settings = new_fluid_settings();
  if (!settings)
    return names;
  fluid_settings_foreach_option(settings, "audio.driver", &names, collect);
  delete_fluid_settings(settings);
  // "file" writes a WAV file instead of playing.
  std::erase(names, std::string("file"));
  std::sort(names.begin(), names.end());
  return names;
}

void quietFluidSynth() {
  for (int level = FLUID_PANIC; level < LAST_LOG_LEVEL; ++level)
    fluid_set_log_function(level, quiet, nullptr);
}

} // namespace sonvirel
