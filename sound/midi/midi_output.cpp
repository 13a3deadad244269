#include "sound/midi/midi_output.h"

namespace sonvirel {
namespace {

// Until something else is installed every call goes nowhere, silently.
class NullMidiOutput final : public MidiOutput {
public:
  unsigned deviceCount() override { return 0; }
  void deviceCaps(unsigned, MidiOutCaps&) override {}
  void open(MidiHandle*, unsigned) override {}
  void shortMessage(MidiHandle, std::uint32_t) override {}
  void setVolume(VolumeTarget, std::uint32_t) override {}
  void close(MidiHandle) override {}
};

NullMidiOutput nullOutput;
MidiOutput* current = &nullOutput;

} // namespace

MidiOutput& midiOutput() { return *current; }

void setMidiOutput(MidiOutput* output) { current = output ? output : &nullOutput; }

} // namespace sonvirel
