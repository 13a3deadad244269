#pragma once

#include "audio/output_keeper.h"
#include "midi/kept_messages.h"
#include "midi/short_message.h"
#include "synth/builtin_synth_options.h"
#include "synth/channel_programs.h"
#include "synth/output_volume.h"
#include "synth/peak_limiter.h"

#include <fluidsynth.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace sonvirel {

// The built-in General MIDI synthesizer on FluidSynth that plays through the
// desktop's audio. Whatever fails on the way (no soundfont, no audio server) it
// still takes every call, silently; silentReason() says why nothing is heard.
//
// It is made at once; FluidSynth starts, the soundfont loads and the audio output
// opens on a thread of its own, so that no window waits for a soundfont of a hundred
// megabytes. Messages sent meanwhile are kept and reach the synthesizer, in order, as
// soon as it has its soundfont; what reports on the loading waits for it.
class BuiltinSynth {
public:
  static constexpr const char* ProductName = BuiltinSynthName;
  static constexpr double SampleRate = 48000.0;
  // Rendered with each GM program in turn (TimGM6mb), one note at velocity 127
  // peaks at 0.13 for the piano (-18 dBFS) and at 0.25 for the median program; a
  // six-note chord peaks at 0.68 for the piano. The loudest sounds (the string
  // ensemble's chords reach 3.9) are held below full scale by the peak limiter.
  // FluidSynth's own 0.2 is 11 dB quieter.
  static constexpr double Gain = 0.7;

  explicit BuiltinSynth(const BuiltinSynthOptions& options);
  ~BuiltinSynth();
  BuiltinSynth(const BuiltinSynth&) = delete;
  BuiltinSynth& operator=(const BuiltinSynth&) = delete;

  // Whether the loading has ended: from then on what is sent is heard at once.
  bool loaded() const { return loaded_.load(std::memory_order_acquire); }

  // Takes every channel message; anything else is ignored. From any thread, several at
  // once (the GUI thread and a MIDI keyboard's, the loader handing over what waited):
  // each message reaches FluidSynth whole and in the order its caller sent it, under
  // deliverMutex_, not relying on a caller's lock.
  void send(ShortMessage message);

  void setVolume(StereoVolume volume) { volume_.set(volume); }
  StereoVolume volume() const { return volume_.get(); }

  // Renders as the audio driver would, volume included. Only while no audio
  // driver runs (audioDriver() is empty): silence otherwise. Waits for the loading.
  void render(float* left, float* right, int frames);

  // These wait for the loading.
  const std::string& soundfont() const;   // empty when none loaded
  const std::string& audioDriver() const; // empty when none runs
  // Why nothing will be heard; empty when it sounds or audio was not asked for.
  const std::string& silentReason() const;

private:
  // Fills a block as the audio output asks; false when it is silence (RenderFunction).
  // While a program loads, the output gets silence at once instead of waiting for the
  // load: the server's next request would otherwise find its queue dry.
  bool renderBlock(float* left, float* right, int frames, bool waitForLoading);
  void changeProgram(int channel, int program);
  bool startFluidSynth();
  void load(const BuiltinSynthOptions& options);
  void loadSoundfont(const std::string& requested);
  void startAudio(const BuiltinSynthOptions& options);
  // Delivers what was sent meanwhile; from then on messages go straight through.
  void becomeLoaded();
  void awaitLoaded() const;
  void deliver(ShortMessage message);
  void preload(const std::vector<int>& programs);

  // Made by the loading thread before loaded_ is set; null when FluidSynth would not start.
  fluid_settings_t* settings_ = nullptr;
  fluid_synth_t* synth_ = nullptr;
  std::mutex renderMutex_;
  // Held while a program's samples load: FluidSynth holds its own lock meanwhile, which
  // every render call would wait for.
  std::mutex programLoading_;
  bool lastBlockSounded_ = false; // under renderMutex_
  PeakLimiter limiter_{SampleRate};
  OutputVolume volume_{SampleRate};
  std::atomic<bool> stopping_{false};

  // Until loaded_, sent messages wait in pending_. Everything below is written by the
  // loading thread before loaded_ is set, and only read after.
  mutable std::mutex loadingMutex_;
  mutable std::condition_variable loadedChanged_;
  std::atomic<bool> loaded_{false};
  KeptMessages pending_;
  const BuiltinSynthOptions::NoteOnProbe onNoteOn_;
  std::mutex deliverMutex_;
  ChannelPrograms programs_;            // under deliverMutex_, in deliver()
  std::unique_ptr<OutputKeeper> audio_; // it renders from the synthesizer
  std::string soundfont_;
  std::string audioDriver_;
  std::string silentReason_;
  std::thread loader_; // last: it starts once everything else exists
};

} // namespace sonvirel
