#include "support/recording_midi_output.h"

#include <algorithm>
#include <stdexcept>

namespace sonvirel::test {

std::vector<std::string> RecordingMidiOutput::deviceNames() {
  log_.add("devices");
  if (failOnListing)
    throw std::runtime_error("No devices");
  return devices;
}

std::optional<MidiHandle> RecordingMidiOutput::open(unsigned device) {
  log_.add(QString("open %1").arg(device));
  // Another device, another handle, so a call on the wrong one shows in the log.
  if (device < devices.size() &&
      std::find(unopenable.begin(), unopenable.end(), device) == unopenable.end())
    return Handle + device;
  return std::nullopt;
}

QString RecordingMidiOutput::onHandle(MidiHandle handle) const {
  return handle == Handle ? QString() : QString("@%1 ").arg(handle);
}

void RecordingMidiOutput::send(MidiHandle handle, ShortMessage message) {
  // The three bytes and a fourth 00, as the messages have always been written here.
  const auto hex = [](std::uint8_t byte) {
    return QString("%1").arg(byte, 2, 16, QChar('0')).toUpper();
  };
  log_.add("msg " + onHandle(handle) + hex(message.status) + " " + hex(message.data1) + " " +
           hex(message.data2) + " 00");
}

void RecordingMidiOutput::setVolume(VolumeTarget target, StereoVolume volume) {
  if (target.kind == VolumeTarget::Kind::Handle) {
    log_.add("port-volume " + onHandle(target.value) + QString::number(volume.left) +
             (volume.right == 0 ? QString() : QString(" %1").arg(volume.right)));
  } else {
    log_.add(QString("device-volume %1%2 %3")
                 .arg(target.value == 0 ? QString() : QString("@%1 ").arg(target.value))
                 .arg(volume.left)
                 .arg(volume.right));
  }
}

void RecordingMidiOutput::close(MidiHandle handle) {
  log_.add(handle == Handle ? QString("close") : QString("close @%1").arg(handle));
  if (onClose)
    onClose();
}

QString NoteOnEntry(int note) {
  return QString("msg 90 %1 7F 00").arg(QString::number(note, 16).toUpper(), 2, QChar('0'));
}

QString NoteOffEntry(int note) {
  return QString("msg 80 %1 7F 00").arg(QString::number(note, 16).toUpper(), 2, QChar('0'));
}

QStringList InstrumentEntries(int program, int left, int right) {
  return {QString("msg C0 %1 00 00").arg(QString::number(program, 16).toUpper(), 2, QChar('0')),
          "port-volume 65535", QString("device-volume %1 %2").arg(left).arg(right)};
}

} // namespace sonvirel::test
