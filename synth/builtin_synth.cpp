#include "synth/builtin_synth.h"

#include "audio/queue_state_file.h"
#include "synth/soundfont_search.h"

#include <cstdlib>
#include <cstring>

namespace sonvirel {
namespace {

// Messages reach channels 0..15 only. Channels above hold the preloaded programs, so
// their samples stay loaded whatever channel 0 plays; 16 + 9 would be a drum channel.
constexpr int MidiChannels = 32;
constexpr int FirstHoldingChannel = 16;
constexpr int DrumChannel = 9;

// The reverb keeps a faint floor against denormals, far below anything heard.
constexpr float SilenceFloor = 1e-5f;

bool quiet(const float* samples, int frames) {
  for (int i = 0; i < frames; ++i) {
    if (samples[i] > SilenceFloor || samples[i] < -SilenceFloor)
      return false;
  }
  return true;
}

} // namespace

BuiltinSynth::BuiltinSynth(const BuiltinSynthOptions& options) : onNoteOn_(options.onNoteOn) {
  try {
    loader_ = std::thread([this, options] { load(options); });
  } catch (...) {
    load(options); // no thread to spare: here, then
  }
}

BuiltinSynth::~BuiltinSynth() {
  stopping_ = true;
  if (loader_.joinable())
    loader_.join();
  // The driver's thread renders from the synth: stop it first.
  audio_.reset();
  if (synth_)
    delete_fluid_synth(synth_);
  if (settings_)
    delete_fluid_settings(settings_);
}

bool BuiltinSynth::startFluidSynth() {
  settings_ = new_fluid_settings();
  if (!settings_)
    return false;
  fluid_settings_setnum(settings_, "synth.sample-rate", SampleRate);
  fluid_settings_setnum(settings_, "synth.gain", Gain);
  // Only the samples of chosen programs: a large soundfont stays small in memory.
  fluid_settings_setint(settings_, "synth.dynamic-sample-loading", 1);
  fluid_settings_setint(settings_, "synth.midi-channels", MidiChannels);
  synth_ = new_fluid_synth(settings_);
  return synth_ != nullptr;
}

void BuiltinSynth::load(const BuiltinSynthOptions& options) {
  if (!startFluidSynth())
    silentReason_ = "FluidSynth could not start";
  else
    loadSoundfont(options.soundfont);
  // Without a soundfont there is nothing to hear: spare the audio thread.
  if (options.startAudio && !soundfont_.empty())
    startAudio(options);
  becomeLoaded();
  if (!silentReason_.empty() && options.onSilent)
    options.onSilent(silentReason_);
  if (!soundfont_.empty())
    preload(options.preloadPrograms);
}

void BuiltinSynth::startAudio(const BuiltinSynthOptions& options) {
  KeeperSetup setup;
  setup.sampleRate = SampleRate;
  setup.render = [this](float* left, float* right, int frames) {
    return renderBlock(left, right, frames, false);
  };
  setup.only = options.audioDriver;
  setup.queueFile = queueStatePath();
  setup.stop = &stopping_;
  audio_ = OutputKeeper::start(std::move(setup));
  audioDriver_ = audio_->name();
  if (!audioDriver_.empty())
    return;
  // It goes on trying, and says when sound comes.
  if (options.audioDriver.empty())
    silentReason_ = "no audio output could be opened (tried PulseAudio, ALSA and JACK)";
  else
    silentReason_ = "the audio driver " + options.audioDriver + " could not be opened";
}

void BuiltinSynth::becomeLoaded() {
  {
    std::lock_guard lock(loadingMutex_);
    const std::vector<ShortMessage> kept = pending_.take();
    if (synth_) {
      for (const ShortMessage message : kept)
        deliver(message);
    }
    loaded_.store(true, std::memory_order_release);
  }
  loadedChanged_.notify_all();
}

void BuiltinSynth::awaitLoaded() const {
  if (loaded_.load(std::memory_order_acquire))
    return;
  std::unique_lock lock(loadingMutex_);
  loadedChanged_.wait(lock, [this] { return loaded_.load(); });
}

const std::string& BuiltinSynth::soundfont() const {
  awaitLoaded();
  return soundfont_;
}

const std::string& BuiltinSynth::audioDriver() const {
  awaitLoaded();
  return audioDriver_;
}

const std::string& BuiltinSynth::silentReason() const {
  awaitLoaded();
  return silentReason_;
}

void BuiltinSynth::loadSoundfont(const std::string& requested) {
  std::string path = requested;
  if (path.empty()) {
    char* fluidDefault = nullptr;
    fluid_settings_dupstr(settings_, "synth.default-soundfont", &fluidDefault);
    path = findGeneralMidiSoundfont(fluidDefault ? fluidDefault : "");
    std::free(fluidDefault);
    if (path.empty()) {
      silentReason_ = "no General MIDI soundfont found (install timgm6mb-soundfont or "
                      "fluid-soundfont-gm)";
      return;
    }
  }
  if (fluid_synth_sfload(synth_, path.c_str(), 1) == FLUID_FAILED) {
    silentReason_ = "the soundfont " + path + " could not be loaded";
    return;
  }
  soundfont_ = path;
}

void BuiltinSynth::preload(const std::vector<int>& programs) {
  int channel = FirstHoldingChannel;
  for (const int program : programs) {
    if (channel % 16 == DrumChannel)
      ++channel;
    if (stopping_ || channel >= MidiChannels)
      return;
    changeProgram(channel++, program);
  }
}

void BuiltinSynth::changeProgram(int channel, int program) {
  const std::lock_guard lock(programLoading_);
  fluid_synth_program_change(synth_, channel, program);
}

void BuiltinSynth::send(ShortMessage message) {
  if (!loaded_.load(std::memory_order_acquire)) {
    std::lock_guard lock(loadingMutex_);
    // FluidSynth holds its own lock while it loads: a message now would wait for that.
    if (!loaded_.load()) {
      pending_.keep(message);
      return;
    }
  }
  if (synth_)
    deliver(message);
}

void BuiltinSynth::deliver(ShortMessage message) {
  const std::lock_guard lock(deliverMutex_);
  const int channel = message.status & 0x0F;
  const int data1 = message.data1;
  const int data2 = message.data2;
  // FluidSynth checks the data bytes' ranges itself.
  switch (ShortMessage::kindOf(message.status)) {
  case ShortMessage::NoteOff: // General MIDI ignores the release velocity
    fluid_synth_noteoff(synth_, channel, data1);
    break;
  case ShortMessage::NoteOn: // velocity 0 is a note off, which FluidSynth knows
    fluid_synth_noteon(synth_, channel, data1, data2);
    if (audio_ && data2 > 0)
      audio_->wake();
    if (onNoteOn_)
      onNoteOn_(data1);
    break;
  case ShortMessage::PolyPressure:
    fluid_synth_key_pressure(synth_, channel, data1, data2);
    break;
  case ShortMessage::ControlChange:
    programs_.controlChanged(channel, data1);
    fluid_synth_cc(synth_, channel, data1, data2);
    break;
  case ShortMessage::ProgramChange:
    if (programs_.takesEffect(channel, data1))
      changeProgram(channel, data1);
    break;
  case ShortMessage::ChannelPressure:
    fluid_synth_channel_pressure(synth_, channel, data1);
    break;
  case ShortMessage::PitchBend:
    if (data1 < 0x80 && data2 < 0x80)
      fluid_synth_pitch_bend(synth_, channel, data1 | (data2 << 7));
    break;
  default:
    break;
  }
}

void BuiltinSynth::render(float* left, float* right, int frames) {
  if (frames <= 0)
    return;
  awaitLoaded();
  if (!audioDriver_.empty()) {
    std::memset(left, 0, sizeof(float) * static_cast<std::size_t>(frames));
    std::memset(right, 0, sizeof(float) * static_cast<std::size_t>(frames));
    return;
  }
  renderBlock(left, right, frames, true);
}

bool BuiltinSynth::renderBlock(float* left, float* right, int frames, bool waitForLoading) {
  // An output that opens late renders beside an offline render() already under way.
  const std::lock_guard lock(renderMutex_);
  const auto bytes = sizeof(float) * static_cast<std::size_t>(frames);
  // FluidSynth mixes into what is there.
  std::memset(left, 0, bytes);
  std::memset(right, 0, bytes);
  if (!synth_)
    return false;
  std::unique_lock loading(programLoading_, std::defer_lock);
  if (waitForLoading)
    loading.lock();
  else if (!loading.try_lock())
    return lastBlockSounded_; // a pause waits for the synthesizer's own silence
  float* out[2] = {left, right};
  // Reverb and chorus go into the same stereo pair.
  if (fluid_synth_process(synth_, frames, 2, out, 2, out) != FLUID_OK)
    return false;
  limiter_.apply(left, right, frames);
  volume_.apply(left, right, frames);
  lastBlockSounded_ = fluid_synth_get_active_voice_count(synth_) > 0 || !quiet(left, frames) ||
                      !quiet(right, frames);
  return lastBlockSounded_;
}

} // namespace sonvirel
