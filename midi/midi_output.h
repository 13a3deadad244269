#pragma once

#include "midi/short_message.h"
#include "midi/stereo_volume.h"

#include <memory>
#include <string>
#include <vector>

namespace sonvirel {

// One open MIDI output; closing it is destroying it. Nothing here reports back: a call
// that fails simply has no effect, and none throws.
class MidiOutputPort {
public:
  virtual ~MidiOutputPort() = default;
  virtual void send(ShortMessage message) = 0;
  // Volume and balance as a stereo volume; each port hears it as it can.
  virtual void setVolume(StereoVolume volume) = 0;
  // Whether what is sent now is heard now, not kept until the port can sound it (a
  // synthesizer still loading its soundfont).
  virtual bool ready() const { return true; }
};

// The MIDI outputs the program can play through, by name.
class MidiOutputs {
public:
  virtual ~MidiOutputs() = default;
  // The output played through unless another is chosen: always there, and named
  // without asking the system.
  virtual std::string defaultName() = 0;
  // Every output's name as it is now, defaultName() first.
  virtual std::vector<std::string> names() = 0;
  // The first output of that name, open; null when none is there or it will not open.
  virtual std::unique_ptr<MidiOutputPort> open(const std::string& name) = 0;
};

} // namespace sonvirel
