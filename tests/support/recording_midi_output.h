#pragma once

#include "midi/midi_output.h"
#include "support/call_log.h"

#include <functional>
#include <string>
#include <vector>

namespace sonvirel::test {

// Records every MIDI call in the shared log, in a form that reads like the bytes sent:
//   devices, open 0, msg 90 3C 7F 00, port-volume 65535,
//   device-volume 65535 65535 (left, right), close.
// Device 0 opens as Handle, device N as Handle + N; a call on a handle other than
// Handle is marked with it ("msg @82 ...", "close @82").
class RecordingMidiOutput final : public MidiOutput {
public:
  explicit RecordingMidiOutput(CallLog& log) : log_(log) {}

  // Names of the devices it pretends to have.
  std::vector<std::string> devices{"Recording synth"};
  static constexpr MidiHandle Handle = 0x51;
  // Hooks for tests that look at the moment of a call or make the listing fail.
  std::function<void()> onClose;
  bool failOnListing = false;
  // Listed devices that will not open, as a port taken by another program.
  std::vector<unsigned> unopenable;

  std::vector<std::string> deviceNames() override;
  std::optional<MidiHandle> open(unsigned device) override;
  void send(MidiHandle handle, ShortMessage message) override;
  void setVolume(VolumeTarget target, StereoVolume volume) override;
  void close(MidiHandle handle) override;

private:
  QString onHandle(MidiHandle handle) const;
  CallLog& log_;
};

// Log entries of the note messages, as the recording writes them.
QString NoteOnEntry(int note);
QString NoteOffEntry(int note);
// The entries of an instrument being sent, as before every note: the program, the port
// volume, the device volume (left, right). By default the first instrument at full
// volume, centred.
QStringList InstrumentEntries(int program = 0, int left = 65535, int right = 65535);

} // namespace sonvirel::test
