#pragma once

#include "app/sound_module_file.h"
#include "midi/midi_input.h"
#include "midi/midi_output.h"
#include "synth/builtin_synth_options.h"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace sonvirel {

// The sound module's outputs and inputs, in use before the module is loaded. The
// built-in synthesizer's port opens at once and keeps what is sent to it until the
// module has opened the synthesizer behind it; everything else waits for the module,
// and loads it where no thread does yet. Without the module the program is silent,
// said once on standard error. Nothing here throws.
class ModuleSound final : public MidiOutputs {
public:
  ModuleSound(SoundModuleFile& file, BuiltinSynthOptions synth);
  ~ModuleSound() override; // waits for a load under way

  // Loads the module on a thread of its own, then opens the synthesizer for the ports
  // that wait for it.
  void loadInBackground();
  MidiInputs& inputs() { return inputs_; }

  std::string defaultName() override { return BuiltinSynthName; }
  std::vector<std::string> names() override;
  std::unique_ptr<MidiOutputPort> open(const std::string& name) override;

private:
  struct Waiting;
  class WaitingPort;
  class Inputs final : public MidiInputs {
  public:
    explicit Inputs(ModuleSound& sound) : sound_(sound) {}
    std::vector<std::string> names() override;
    std::unique_ptr<MidiInputPort> open(const std::string& name, Receiver receiver) override;

  private:
    ModuleSound& sound_;
  };

  // Returns once the module's outputs and inputs are there, or will never be.
  void awaitLoaded();
  void load();

  SoundModuleFile& file_;
  const BuiltinSynthOptions synth_;
  std::mutex mutex_;
  std::condition_variable loadedChanged_;
  enum class State { NotLoaded, Loading, Loaded } state_ = State::NotLoaded;
  // Set once, while loading; null without a module. Read once loaded.
  std::unique_ptr<MidiOutputs> outputs_;
  std::unique_ptr<MidiInputs> systemInputs_;
  std::vector<std::weak_ptr<Waiting>> waiting_; // opened before it was loaded
  Inputs inputs_{*this};
  std::thread loading_;
};

} // namespace sonvirel
