#pragma once

#include "midi/midi_input.h"

#include <RtMidi.h>

#include <memory>
#include <mutex>

namespace sonvirel {

// The system's MIDI input ports: the ALSA sequencer's, or JACK's where there is no
// sequencer; a machine with neither has none. System exclusive, timing and active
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
  RtMidiIn* lister();
  static void deliver(double, std::vector<unsigned char>* message, void* self);

  RtMidi::Api api_ = RtMidi::UNSPECIFIED; // stays so when neither is there
  bool listerTried_ = false;
  std::unique_ptr<RtMidiIn> lister_;
  std::unique_ptr<RtMidiIn> open_;
  std::mutex receiverMutex_; // held while a message is delivered
  Receiver receiver_;
};

} // namespace sonvirel
