#pragma once

#include "midi/midi_output.h"
#include "midi/system_port.h"
#include "midi/system_port_list.h"
#include "synth/builtin_synth.h"

#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace sonvirel {

// The system's MIDI outputs as the program sees them: device 0 is the built-in
// synthesizer, devices 1 and up the system's ports. Every operation may come from
// any thread, and none throws or reports failure: what fails stays silent.
class SystemMidiOutput final : public MidiOutput {
public:
  explicit SystemMidiOutput(BuiltinSynthOptions synthOptions);
  ~SystemMidiOutput() override;

  // Starts making the synthesizer on another thread, so that loading the
  // soundfont overlaps the program's start-up; the first open of device 0 takes it.
  void prepareBuiltinSynth();

  std::vector<std::string> deviceNames() override;
  std::optional<MidiHandle> open(unsigned device) override;
  void send(MidiHandle handle, ShortMessage message) override;
  void setVolume(VolumeTarget target, StereoVolume volume) override;
  void close(MidiHandle handle) override;

  // The built-in synthesizer while a handle has it open, else null.
  std::shared_ptr<BuiltinSynth> openSynth() const;

private:
  struct Opened {
    std::shared_ptr<BuiltinSynth> synth; // one of the two is set
    std::unique_ptr<SystemPort> port;
    unsigned device = 0;
  };

  std::shared_ptr<BuiltinSynth> takeSynth();
  SystemPortList& ports();
  void refreshPorts();
  MidiHandle nextHandle();

  mutable std::mutex mutex_;
  const BuiltinSynthOptions synthOptions_;
  std::future<std::shared_ptr<BuiltinSynth>> preparing_;
  std::weak_ptr<BuiltinSynth> synth_;
  StereoVolume synthVolume_ = OutputVolume::Full; // kept while the device is closed
  std::unique_ptr<SystemPortList> ports_;         // connected on first use
  std::vector<std::string> portNames_;            // as last listed
  bool portsListed_ = false;
  std::map<MidiHandle, Opened> opened_;
  MidiHandle lastHandle_ = 0;
};

} // namespace sonvirel
