#pragma once

#include "midi/midi_output.h"
#include "midi/system_port_list.h"
#include "synth/builtin_synth.h"

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace sonvirel {

// The program's MIDI outputs: the built-in synthesizer first, then the system's ports.
// Opening the synthesizer asks nothing of the system's MIDI; every open of it shares
// one synthesizer, freed with the last port. Nothing here throws: what fails stays
// silent.
class ProgramOutputs final : public MidiOutputs {
public:
  explicit ProgramOutputs(BuiltinSynthOptions synthOptions);
  ~ProgramOutputs() override;

  std::string defaultName() override { return BuiltinSynth::ProductName; }
  std::vector<std::string> names() override;
  std::unique_ptr<MidiOutputPort> open(const std::string& name) override;

  // The built-in synthesizer while a port has it open, else null.
  std::shared_ptr<BuiltinSynth> openSynth() const;

private:
  std::shared_ptr<BuiltinSynth> takeSynth();
  SystemPortList& ports();

  mutable std::mutex mutex_;
  const BuiltinSynthOptions synthOptions_;
  std::weak_ptr<BuiltinSynth> synth_;
  std::unique_ptr<SystemPortList> ports_; // connected on first use
};

} // namespace sonvirel
