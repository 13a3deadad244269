#pragma once

#include "sound/midi/midi_output.h"
#include "support/call_log.h"

#include <QByteArray>
#include <functional>
#include <vector>

namespace sonvirel::test {

// Records every MIDI call in the shared log, in a form that reads like the bytes sent:
//   count, caps 0, open 0, msg 90 3C 7F 00, port-volume 65535,
//   device-volume 65535 65535 (left, right), close.
// A call on a handle other than the one it opened is marked with that handle.
class RecordingMidiOutput final : public MidiOutput {
public:
  explicit RecordingMidiOutput(CallLog& log) : log_(log) {}

  // Product names of the devices it pretends to have; each is copied into the
  // 32-byte record as it stands (a 32-byte name therefore has no NUL).
  std::vector<QByteArray> devices{QByteArray("Recording synth")};
  static constexpr MidiHandle Handle = 0x51;
  // Hooks for tests that look at the moment of a call or make the count fail.
  std::function<void()> onClose;
  bool failOnCount = false;

  unsigned deviceCount() override;
  void deviceCaps(unsigned device, MidiOutCaps& caps) override;
  void open(MidiHandle* handle, unsigned device) override;
  void shortMessage(MidiHandle handle, std::uint32_t message) override;
  void setVolume(VolumeTarget target, std::uint32_t volume) override;
  void close(MidiHandle handle) override;

private:
  QString onHandle(MidiHandle handle) const;
  CallLog& log_;
};

// Log entries of the note messages, as the recording writes them.
QString NoteOnEntry(int note);
QString NoteOffEntry(int note);

} // namespace sonvirel::test
