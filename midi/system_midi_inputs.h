#pragma once

#include "midi/api_ports.h"
#include "midi/midi_input.h"

#include <RtMidi.h>

#include <optional>

namespace sonvirel {

// The system's MIDI input ports: the ALSA sequencer's, then JACK's; a machine with
// neither has none. An open port reads what arrives with a parser of its own (running
// status included) and drops system exclusive, timing and active sensing. The GUI
// thread lists and opens; nothing here throws.
class SystemMidiInputs final : public MidiInputs {
public:
  SystemMidiInputs();
  ~SystemMidiInputs() override;

  std::vector<std::string> names() override;
  std::unique_ptr<MidiInputPort> open(const std::string& name, Receiver receiver) override;

private:
  ApiListers<RtMidiIn>& listers();

  std::optional<ApiListers<RtMidiIn>> listers_; // connected on first use
};

} // namespace sonvirel
