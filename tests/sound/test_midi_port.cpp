// Packing of short messages, the device list and the volume calls of the port.
#include "sound/midi_port.h"
#include "support/recording_midi_output.h"

#include <QCoreApplication>
#include <QTest>

using namespace sonvirel;
using namespace sonvirel::test;

class MidiPortTest : public QObject {
  Q_OBJECT

private slots:
  void init() {
    log.take();
    setMidiOutput(&midi);
  }
  void cleanup() { setMidiOutput(nullptr); }

  void packsStatusAndDataBytes_data() {
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("data1");
    QTest::addColumn<int>("data2");
    QTest::addColumn<QString>("bytes");
    QTest::newRow("note on") << 0x90 << 60 << 127 << "msg 90 3C 7F 00";
    QTest::newRow("note off") << 0x80 << 60 << 127 << "msg 80 3C 7F 00";
    QTest::newRow("program") << 0xC0 << 48 << 0 << "msg C0 30 00 00";
    QTest::newRow("data1 cut to 8 bits") << 0x90 << 300 << 127 << "msg 90 2C 7F 00";
    QTest::newRow("data byte above 127 kept") << 0x90 << 200 << 255 << "msg 90 C8 FF 00";
  }
  void packsStatusAndDataBytes() {
    QFETCH(int, status);
    QFETCH(int, data1);
    QFETCH(int, data2);
    QFETCH(QString, bytes);
    MidiPort port;
    port.open();
    log.take();
    port.send({static_cast<std::uint8_t>(status), static_cast<std::uint8_t>(data1),
               static_cast<std::uint8_t>(data2)});
    QCOMPARE(log.take(), QStringList({bytes}));
  }

  void openSelectsProgramZeroAndVolumesGoToHandleOrDevice() {
    MidiPort port;
    port.open();
    port.sendProgramChange(48);
    port.setPortVolume(65535);
    port.setDeviceVolume({65535, 0});
    port.setDeviceVolume({0, 65535});
    port.close();
    // Not cleared by the close: a late call still goes to the handle.
    port.sendProgramChange(1);
    QCOMPARE(log.take(), QStringList({"open 0", "msg C0 00 00 00", "msg C0 30 00 00",
                                      "port-volume 65535", "device-volume 65535 0",
                                      "device-volume 0 65535", "close", "msg C0 01 00 00"}));
  }

  void withoutADeviceEveryCallStillGoesOutOnHandleZero() {
    midi.devices.clear();
    MidiPort port;
    port.open();
    port.setPortVolume(100);
    QCOMPARE(log.take(), QStringList({"open 0", "msg @0 C0 00 00 00", "port-volume @0 100"}));
  }

  void deviceListHoldsEveryNameInOrder_data() {
    QTest::addColumn<QList<QByteArray>>("devices");
    QTest::addColumn<QStringList>("names");
    QTest::newRow("three") << QList<QByteArray>{"Synth", "Port one", "Port two"}
                           << QStringList{"Synth", "Port one", "Port two"};
    QTest::newRow("32 bytes, no NUL") << QList<QByteArray>{"ABCDEFGHIJKLMNOPQRSTUVWXYZ012345"}
                                      << QStringList{"ABCDEFGHIJKLMNOPQRSTUVWXYZ012345"};
    QTest::newRow("ends at the first NUL")
        << QList<QByteArray>{QByteArray("Short\0rest", 10)} << QStringList{"Short"};
    QTest::newRow("none") << QList<QByteArray>{} << QStringList{};
  }
  void deviceListHoldsEveryNameInOrder() {
    QFETCH(QList<QByteArray>, devices);
    QFETCH(QStringList, names);
    midi.devices.assign(devices.begin(), devices.end());
    QStringList listed;
    for (const std::string& name : MidiPort().deviceNames())
      listed << QString::fromStdString(name);
    QCOMPARE(listed, names);
  }

private:
  CallLog log;
  RecordingMidiOutput midi{log};
};

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  MidiPortTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "test_midi_port.moc"
