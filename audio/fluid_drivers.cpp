#include "audio/fluid_drivers.h"

#include "audio/audio_driver_names.h"

#include <fluidsynth.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

namespace sonvirel {
namespace {

constexpr int PeriodFrames = 256;

// What a driver's thread fills from. JACK's server sets its own period: the block is
// heard after the next one, so two of whatever it asks for.
struct DriverFeed {
  AudioFeed& feed;
  double aheadMs; // 0: two of the blocks asked for
  double sampleRate;
};

int fillFromFeed(void* data, int frames, int nfx, float* fx[], int nout, float* out[]) {
  for (int i = 0; fx && i < nfx; ++i) {
    if (fx[i])
      std::memset(fx[i], 0, sizeof(float) * static_cast<std::size_t>(frames));
  }
  if (nout < 2) {
    for (int i = 0; i < nout; ++i)
      std::memset(out[i], 0, sizeof(float) * static_cast<std::size_t>(frames));
    return FLUID_OK;
  }
  auto* driverFeed = static_cast<DriverFeed*>(data);
  const double aheadMs =
      driverFeed->aheadMs > 0 ? driverFeed->aheadMs : 2 * 1000.0 * frames / driverFeed->sampleRate;
  driverFeed->feed.fill(out[0], out[1], frames, aheadMs);
  return FLUID_OK;
}

class FluidDriverOutput : public AudioOutput {
public:
  FluidDriverOutput(fluid_settings_t* settings, std::unique_ptr<DriverFeed> feed)
      : settings_(settings), feed_(std::move(feed)) {}
  ~FluidDriverOutput() override {
    if (driver_)
      delete_fluid_audio_driver(driver_);
    delete_fluid_settings(settings_);
  }
  bool start() {
    driver_ = new_fluid_audio_driver2(settings_, fillFromFeed, feed_.get());
    return driver_ != nullptr;
  }
  FluidDriverOutput(const FluidDriverOutput&) = delete;
  FluidDriverOutput& operator=(const FluidDriverOutput&) = delete;
  // Its thread ends when the server goes away.
  bool recoversByItself() const override { return false; }

private:
  fluid_settings_t* const settings_;
  const std::unique_ptr<DriverFeed> feed_; // the driver's thread reads it until it ends
  fluid_audio_driver_t* driver_ = nullptr;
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
  auto driverFeed = std::make_unique<DriverFeed>(DriverFeed{feed, 0, setup.sampleRate});
  if (name == "alsa") {
    // The sound card's buffer holds what a PulseAudio stream would keep queued.
    const double periodMs = 1000.0 * PeriodFrames / setup.sampleRate;
    const int periods = std::max(2, static_cast<int>(std::ceil(setup.queueMs / periodMs)));
    fluid_settings_setint(settings, "audio.period-size", PeriodFrames);
    fluid_settings_setint(settings, "audio.periods", periods);
    driverFeed->aheadMs = periods * periodMs;
  }
  auto output = std::make_unique<FluidDriverOutput>(settings, std::move(driverFeed));
  if (!output->start())
    return nullptr;
  return output;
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
