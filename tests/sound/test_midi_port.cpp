// Packing of short messages, the device list and the volume calls of the port.
#include "sound/midi_port.h"
#include "support/recording_midi_output.h"

#include <QApplication>
#include <QComboBox>
#include <QTest>

using namespace sonvirel;
using namespace sonvirel::test;

class MidiPortTest : public QObject {
  Q_OBJECT

private slots:
  void init() {
    log.take();
    MidiOut = 0;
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
    OpenMidiOut();
    log.take();
    SendShortMessage(PackShortMessage(static_cast<std::uint8_t>(status), data1,
                                      static_cast<std::uint8_t>(data2)));
    QCOMPARE(log.take(), QStringList({bytes}));
  }

  void openSelectsProgramZeroAndVolumesGoToHandleOrDevice() {
    OpenMidiOut();
    SendProgramChange(48);
    SetPortVolume(65535);
    SetDeviceVolume(65535, 0);
    SetDeviceVolume(0, 65535);
    CloseMidiOut();
    QCOMPARE(log.take(),
             QStringList({"open 0", "msg C0 00 00 00", "msg C0 30 00 00", "port-volume 65535",
                          "device-volume 65535 0", "device-volume 0 65535", "close"}));
    QCOMPARE(MidiOut, RecordingMidiOutput::Handle); // not cleared by the close
  }

  void withoutADeviceEveryCallStillGoesOutOnHandleZero() {
    midi.devices.clear();
    OpenMidiOut();
    SetPortVolume(100);
    QCOMPARE(log.take(), QStringList({"open 0", "msg @0 C0 00 00 00", "port-volume @0 100"}));
  }

  void deviceListHoldsEveryNameInOrder_data() {
    QTest::addColumn<QList<QByteArray>>("devices");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<int>("selected");
    QTest::newRow("three") << QList<QByteArray>{"Synth", "Port one", "Port two"}
                           << QStringList{"Synth", "Port one", "Port two"} << 0;
    QTest::newRow("32 bytes, no NUL") << QList<QByteArray>{"ABCDEFGHIJKLMNOPQRSTUVWXYZ012345"}
                                      << QStringList{"ABCDEFGHIJKLMNOPQRSTUVWXYZ012345"} << 0;
    QTest::newRow("ends at the first NUL")
        << QList<QByteArray>{QByteArray("Short\0rest", 10)} << QStringList{"Short"} << 0;
    QTest::newRow("none") << QList<QByteArray>{} << QStringList{} << -1;
  }
  void deviceListHoldsEveryNameInOrder() {
    QFETCH(QList<QByteArray>, devices);
    QFETCH(QStringList, names);
    QFETCH(int, selected);
    midi.devices.assign(devices.begin(), devices.end());
    QComboBox list;
    list.setEditable(true);
    list.addItem("old");
    list.setEditText("ComboBox1");
    FillDeviceList(list);
    QStringList items;
    for (int i = 0; i < list.count(); ++i)
      items << list.itemText(i);
    QCOMPARE(items, names);
    QCOMPARE(list.currentIndex(), selected);
    QCOMPARE(list.currentText(), names.value(0));
  }

private:
  CallLog log;
  RecordingMidiOutput midi{log};
};

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  MidiPortTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "test_midi_port.moc"
