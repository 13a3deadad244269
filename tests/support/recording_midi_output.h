#pragma once

#include "midi/midi_output.h"
#include "support/call_log.h"

#include <functional>
#include <string>
#include <vector>

namespace sonvirel::test {

// Outputs that record every MIDI call in the shared log, in a form that reads like the
// bytes sent:
//   devices, open 0, msg 90 3C 7F 00, device-volume 65535 65535 (left, right), close.
// An output is written by its place in the list as it was opened: the first one plain,
// the others marked ("open 2", "msg @2 ...", "device-volume @2 ...", "close @2"). An
// open of a name that is not listed is written with the name.
class RecordingMidiOutputs final : public MidiOutputs {
public:
  explicit RecordingMidiOutputs(CallLog& log) : log_(log) {}

  // Names of the outputs it pretends to have; the first is the default.
  std::vector<std::string> devices{"Recording synth"};
  // Hooks for tests that look at the moment of a call or make an open, a send or the
  // listing fail. onClose runs as a port closes, in its destructor: it must not throw.
  std::function<void()> onOpen;
  std::function<void()> onSend;
  std::function<void()> onClose;
  bool failOnListing = false;
  // Whether its ports sound at once what they are sent (false: as a synthesizer that
  // still loads its soundfont).
  bool ready = true;
  // Listed outputs that will not open, as a port taken by another program.
  std::vector<unsigned> unopenable;

  std::string defaultName() override { return devices.empty() ? "" : devices.front(); }
  std::vector<std::string> names() override;
  std::unique_ptr<MidiOutputPort> open(const std::string& name) override;

private:
  CallLog& log_;
};

// Log entries of the note messages, as the recording writes them (a note-on at full
// velocity unless another is given).
QString NoteOnEntry(int note, int velocity = 0x7F);
QString NoteOffEntry(int note);
// The entries of an instrument being sent, as before every note: the program, the port
// volume, the device volume (left, right). By default the first instrument at full
// volume, centred.
QStringList InstrumentEntries(int program = 0, int left = 65535, int right = 65535);

} // namespace sonvirel::test
