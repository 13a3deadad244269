#include "support/recording_midi_output.h"

#include "sound/midi/stereo_volume.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace sonvirel::test {

unsigned RecordingMidiOutput::deviceCount() {
  log_.add("count");
  if (failOnCount)
    throw std::runtime_error("No devices");
  return static_cast<unsigned>(devices.size());
}

void RecordingMidiOutput::deviceCaps(unsigned device, MidiOutCaps& caps) {
  log_.add(QString("caps %1").arg(device));
  if (device >= devices.size())
    return;
  const QByteArray& name = devices[device];
  std::memset(caps.productName, 0, sizeof caps.productName);
  std::memcpy(
      caps.productName, name.constData(),
      std::min<std::size_t>(sizeof caps.productName, static_cast<std::size_t>(name.size())));
}

void RecordingMidiOutput::open(MidiHandle* handle, unsigned device) {
  log_.add(QString("open %1").arg(device));
  if (device < devices.size())
    *handle = Handle;
}

QString RecordingMidiOutput::onHandle(MidiHandle handle) const {
  return handle == Handle ? QString() : QString("@%1 ").arg(handle);
}

void RecordingMidiOutput::shortMessage(MidiHandle handle, std::uint32_t message) {
  QString bytes;
  for (int i = 0; i < 4; ++i)
    bytes += QString(" %1").arg((message >> (8 * i)) & 0xFF, 2, 16, QChar('0')).toUpper();
  log_.add("msg " + onHandle(handle) + bytes.mid(1));
}

void RecordingMidiOutput::setVolume(VolumeTarget target, std::uint32_t volume) {
  if (target.kind == VolumeTarget::Kind::Handle) {
    log_.add("port-volume " + onHandle(target.value) + QString::number(volume));
  } else {
    log_.add(QString("device-volume %1%2 %3")
                 .arg(target.value == 0 ? QString() : QString("@%1 ").arg(target.value))
                 .arg(StereoVolume::unpack(volume).left)
                 .arg(StereoVolume::unpack(volume).right));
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

} // namespace sonvirel::test
