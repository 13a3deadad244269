#include "outputs/program_outputs.h"

#include <cstdio>

namespace sonvirel {
namespace {

// The built-in synthesizer as a port; closing the last one frees it.
class BuiltinSynthPort final : public MidiOutputPort {
public:
  explicit BuiltinSynthPort(std::shared_ptr<BuiltinSynth> synth) : synth_(std::move(synth)) {}

  void send(ShortMessage message) override { synth_->send(message); }
  void setVolume(StereoVolume volume) override { synth_->setVolume(volume); }
  bool ready() const override { return synth_->loaded(); }

private:
  std::shared_ptr<BuiltinSynth> synth_;
};

// Says on standard error why nothing is heard, once however often the synthesizer is
// made again.
BuiltinSynthOptions tellingSilence(BuiltinSynthOptions options) {
  if (!options.onSilent) {
    options.onSilent = [told =
                            std::make_shared<std::atomic<bool>>(false)](const std::string& reason) {
      if (!told->exchange(true))
        std::fprintf(stderr, "Sonvirel plays no sound: %s.\n", reason.c_str());
    };
  }
  return options;
}

} // namespace

ProgramOutputs::ProgramOutputs(BuiltinSynthOptions synthOptions)
    : synthOptions_(tellingSilence(std::move(synthOptions))) {}

ProgramOutputs::~ProgramOutputs() = default;

std::shared_ptr<BuiltinSynth> ProgramOutputs::takeSynth() {
  std::shared_ptr<BuiltinSynth> synth = synth_.lock();
  if (!synth)
    synth = std::make_shared<BuiltinSynth>(synthOptions_);
  synth_ = synth;
  return synth;
}

SystemPortList& ProgramOutputs::ports() {
  if (!ports_)
    ports_ = std::make_unique<SystemPortList>();
  return *ports_;
}

std::vector<std::string> ProgramOutputs::names() {
  std::vector<std::string> names{BuiltinSynth::ProductName};
  try {
    std::lock_guard lock(mutex_);
    const std::vector<std::string> system = ports().names();
    names.insert(names.end(), system.begin(), system.end());
  } catch (...) {
  }
  return names;
}

std::unique_ptr<MidiOutputPort> ProgramOutputs::open(const std::string& name) {
  try {
    std::lock_guard lock(mutex_);
    if (name == BuiltinSynth::ProductName)
      return std::make_unique<BuiltinSynthPort>(takeSynth());
    return ports().open(name);
  } catch (...) {
    return nullptr;
  }
}

std::shared_ptr<BuiltinSynth> ProgramOutputs::openSynth() const {
  std::lock_guard lock(mutex_);
  return synth_.lock();
}

} // namespace sonvirel
