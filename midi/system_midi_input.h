#pragma once

#include "midi/api_ports.h"
#include "midi/midi_input.h"

#include <RtMidi.h>

#include <memory>
#include <mutex>
#include <optional>

namespace sonvirel {

// The system's MIDI input ports: the ALSA sequencer's, then JACK's; a machine with
// neither has none. System exclusive, timing and active
// sensing are dropped before they reach the receiver. The GUI thread lists, opens and
// closes; nothing here throws.
class SystemMidiInput final : public MidiInput {
public:
  SystemMidiInput();
  ~SystemMidiInput() override;

  std::vector<std::string> portNames() override;
  bool open(const std::string& name, Receiver receiver) override;
  void close() override;

private:
  ApiListers<RtMidiIn>& listers();
  static void deliver(double, std::vector<unsigned char>* message, void* self);

  std::optional<ApiListers<RtMidiIn>> listers_; // connected on first use
  std::unique_ptr<RtMidiIn> open_;
  std::mutex receiverMutex_; // held while a message is delivered
  Receiver receiver_;
};

} // namespace sonvirel
