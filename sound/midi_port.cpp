#include "sound/midi_port.h"

#include <QComboBox>
#include <cstring>

namespace sonvirel {

MidiHandle MidiOut = 0;

void OpenMidiOut() {
  midiOutput().open(&MidiOut, 0);
  SendShortMessage(PackShortMessage(ProgramChangeStatus, 0, 0));
}

void SendShortMessage(std::uint32_t message) { midiOutput().shortMessage(MidiOut, message); }

void SendProgramChange(std::uint8_t program) {
  SendShortMessage(PackShortMessage(ProgramChangeStatus, program, 0));
}

void SetPortVolume(std::uint32_t volume) {
  midiOutput().setVolume(VolumeTarget::handle(MidiOut), volume);
}

void SetDeviceVolume(std::uint16_t left, std::uint16_t right) {
  midiOutput().setVolume(VolumeTarget::device(0), left + right * 65536u);
}

void CloseMidiOut() { midiOutput().close(MidiOut); }

void FillDeviceList(QComboBox& list) {
  list.clear();
  list.setEditText(QString());
  const unsigned count = midiOutput().deviceCount();
  for (unsigned device = 0; device < count; ++device) {
    MidiOutCaps caps;
    midiOutput().deviceCaps(device, caps);
    // A name of the full 32 bytes has no NUL and is taken whole.
    const std::size_t length = strnlen(caps.productName, sizeof caps.productName);
    list.addItem(QString::fromLocal8Bit(caps.productName, static_cast<qsizetype>(length)));
  }
  list.setCurrentIndex(count > 0 ? 0 : -1);
}

} // namespace sonvirel
