#pragma once

#include "midi/short_message.h"
#include "midi/stereo_volume.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace sonvirel {

// Handle of an opened output as open() hands it out; never 0.
using MidiHandle = std::uint32_t;

// Where a volume call goes: an open handle, or a device by its number.
struct VolumeTarget {
  enum class Kind { Handle, Device };
  Kind kind;
  std::uint32_t value;

  static VolumeTarget handle(MidiHandle h) { return {Kind::Handle, h}; }
  static VolumeTarget device(unsigned number) { return {Kind::Device, number}; }
};

// The MIDI outputs the program can play through, numbered from 0 in the order of
// deviceNames(). Apart from the names and the open nothing here reports back: a call
// on a handle that is not open, or one that fails, simply has no effect.
class MidiOutput {
public:
  virtual ~MidiOutput() = default;

  // Every device's name, as it is now.
  virtual std::vector<std::string> deviceNames() = 0;
  // Nothing when the device is not there or will not open.
  virtual std::optional<MidiHandle> open(unsigned device) = 0;
  virtual void send(MidiHandle handle, ShortMessage message) = 0;
  virtual void setVolume(VolumeTarget target, StereoVolume volume) = 0;
  virtual void close(MidiHandle handle) = 0;
};

} // namespace sonvirel
