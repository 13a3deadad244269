#include "support/recording_midi_output.h"

#include <algorithm>
#include <stdexcept>

namespace sonvirel::test {
namespace {

class RecordingPort final : public MidiOutputPort {
public:
  RecordingPort(CallLog& log, unsigned place, const RecordingMidiOutputs& outputs)
      : log_(log), mark_(place == 0 ? QString() : QString("@%1 ").arg(place)), outputs_(outputs) {}
  ~RecordingPort() override {
    log_.add(mark_.isEmpty() ? QString("close") : "close " + mark_.trimmed());
    if (outputs_.onClose)
      outputs_.onClose();
  }

  void send(ShortMessage message) override {
    // The three bytes and a fourth 00, as the messages have always been written here.
    const auto hex = [](std::uint8_t byte) {
      return QString("%1").arg(byte, 2, 16, QChar('0')).toUpper();
    };
    log_.add("msg " + mark_ + hex(message.status) + " " + hex(message.data1) + " " +
             hex(message.data2) + " 00");
    if (outputs_.onSend)
      outputs_.onSend();
  }

  void setVolume(StereoVolume volume) override {
    log_.add(QString("device-volume %1%2 %3").arg(mark_).arg(volume.left).arg(volume.right));
  }
  bool ready() const override { return outputs_.ready; }

private:
  CallLog& log_;
  const QString mark_;
  const RecordingMidiOutputs& outputs_;
};

} // namespace

std::vector<std::string> RecordingMidiOutputs::names() {
  log_.add("devices");
  if (failOnListing)
    throw std::runtime_error("No devices");
  return devices;
}

std::unique_ptr<MidiOutputPort> RecordingMidiOutputs::open(const std::string& name) {
  const auto found = std::find(devices.begin(), devices.end(), name);
  if (found == devices.end()) {
    log_.add("open " + QString::fromStdString(name));
    if (onOpen)
      onOpen();
    return nullptr;
  }
  const auto place = static_cast<unsigned>(found - devices.begin());
  log_.add(QString("open %1").arg(place));
  if (onOpen)
    onOpen();
  if (std::find(unopenable.begin(), unopenable.end(), place) != unopenable.end())
    return nullptr;
  return std::make_unique<RecordingPort>(log_, place, *this);
}

QString NoteOnEntry(int note, int velocity) {
  return QString("msg 90 %1 %2 00")
      .arg(QString::number(note, 16).toUpper(), 2, QChar('0'))
      .arg(QString::number(velocity, 16).toUpper(), 2, QChar('0'));
}

QString NoteOffEntry(int note) {
  return QString("msg 80 %1 7F 00").arg(QString::number(note, 16).toUpper(), 2, QChar('0'));
}

QStringList InstrumentEntries(int program, int left, int right) {
  return {QString("msg C0 %1 00 00").arg(QString::number(program, 16).toUpper(), 2, QChar('0')),
          QString("device-volume %1 %2").arg(left).arg(right)};
}

} // namespace sonvirel::test
