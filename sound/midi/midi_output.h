#pragma once

#include <cstdint>

namespace sonvirel {

// Handle of an opened output as the open call hands it out; 0 before any open.
using MidiHandle = std::uint32_t;

// A device's capability record: only the product name is ever read. It holds up to
// 32 bytes and ends at its first NUL when shorter.
struct MidiOutCaps {
  char productName[32] = {};
};

// Where a volume call goes: an open handle, or a device by its identifier.
struct VolumeTarget {
  enum class Kind { Handle, Device };
  Kind kind;
  std::uint32_t value;

  static VolumeTarget handle(MidiHandle h) { return {Kind::Handle, h}; }
  static VolumeTarget device(unsigned id) { return {Kind::Device, id}; }
};

// The six operations the MIDI port relies on. Apart from the count and the
// capability record nothing here reports back: a failure simply has no effect.
class MidiOutput {
public:
  virtual ~MidiOutput() = default;

  virtual unsigned deviceCount() = 0;
  // Fills caps; leaves it as it is when the query fails.
  virtual void deviceCaps(unsigned device, MidiOutCaps& caps) = 0;
  // Stores the new handle into *handle; leaves it as it is when the open fails.
  virtual void open(MidiHandle* handle, unsigned device) = 0;
  // status in bits 0..7, first data byte in bits 8..15, second in bits 16..23.
  virtual void shortMessage(MidiHandle handle, std::uint32_t message) = 0;
  // Left word in bits 0..15, right word in bits 16..31, each 0..65535 linear.
  virtual void setVolume(VolumeTarget target, std::uint32_t volume) = 0;
  virtual void close(MidiHandle handle) = 0;
};

// The output every MIDI call of the program goes through. The program installs the
// system's output at start-up; tests install a recording one.
MidiOutput& midiOutput();
void setMidiOutput(MidiOutput* output);

} // namespace sonvirel
