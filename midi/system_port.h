#pragma once

#include "midi/midi_output.h"

#include <memory>

class RtMidiOut;

namespace sonvirel {

// One opened MIDI output port of the system. Closing is destroying it.
class SystemPort final : public MidiOutputPort {
public:
  explicit SystemPort(std::unique_ptr<RtMidiOut> out);
  ~SystemPort() override;
  SystemPort(const SystemPort&) = delete;
  SystemPort& operator=(const SystemPort&) = delete;

  // Sends the message with as many bytes as its status asks for; never throws.
  void send(ShortMessage message) override;
  // A system port has no stereo volume: it hears channel volume and pan as General
  // MIDI has them.
  void setVolume(StereoVolume volume) override;

private:
  std::unique_ptr<RtMidiOut> out_;
};

} // namespace sonvirel
