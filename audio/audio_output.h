#pragma once

#include <fluidsynth.h>

#include <memory>
#include <string>

namespace sonvirel {

// An open audio output whose thread calls the render function for each block. It plays
// until it is destroyed.
class AudioOutput {
public:
  virtual ~AudioOutput() = default;
  // True when it finds a lost audio server again by itself; otherwise a silent thread
  // means the output is lost and must be opened anew.
  virtual bool recoversByItself() const = 0;
};

// What a user reads on standard error when the sound goes and comes back; when says
// "again" or "now".
void sayAudioLost(const std::string& driver);
void sayAudioBack(const char* when, const std::string& driver);

// One of FluidSynth's own audio drivers (ALSA, JACK).
class FluidAudioOutput : public AudioOutput {
public:
  explicit FluidAudioOutput(fluid_audio_driver_t* driver) : driver_(driver) {}
  ~FluidAudioOutput() override { delete_fluid_audio_driver(driver_); }
  FluidAudioOutput(const FluidAudioOutput&) = delete;
  FluidAudioOutput& operator=(const FluidAudioOutput&) = delete;
  bool recoversByItself() const override { return false; }

private:
  fluid_audio_driver_t* const driver_;
};

} // namespace sonvirel
