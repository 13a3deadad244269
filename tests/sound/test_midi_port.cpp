// The port's calls on its output, in each state of the port.
#include "sound/midi_port.h"
#include "support/recording_midi_output.h"

#include <QCoreApplication>
#include <QTest>

using namespace sonvirel;
using namespace sonvirel::test;

class MidiPortTest : public QObject {
  Q_OBJECT

private slots:
  void init() { midi.devices = {"Recording synth"}; }

  void openSelectsProgramZeroAndVolumesGoToHandleOrDevice() {
    MidiPort port(midi);
    port.open();
    port.send({0x90, 60, 127});
    port.sendProgramChange(48);
    port.setPortVolume(65535);
    port.setDeviceVolume({65535, 0});
    port.setDeviceVolume({0, 65535});
    port.close();
    // Not cleared by the close: a late call still goes to the handle.
    port.sendProgramChange(1);
    QCOMPARE(log.take(),
             QStringList({"open 0", "msg C0 00 00 00", "msg 90 3C 7F 00", "msg C0 30 00 00",
                          "port-volume 65535", "device-volume 65535 0", "device-volume 0 65535",
                          "close", "msg C0 01 00 00"}));
  }

  // Before an open and after one that failed, calls still go out, on handle 0.
  void withoutAnOpenDeviceEveryCallGoesOutOnHandleZero() {
    MidiPort unopened(midi);
    unopened.send({0x80, 60, 127});
    midi.devices.clear();
    MidiPort failed(midi);
    failed.open();
    failed.setPortVolume(100);
    failed.close();
    QCOMPARE(log.take(), QStringList({"msg @0 80 3C 7F 00", "open 0", "msg @0 C0 00 00 00",
                                      "port-volume @0 100", "close @0"}));
  }

  // Every note still on ends on the old handle before it closes; the new device then
  // takes the device volume. The program goes out from the caller, not from here.
  void aSwitchEndsTheSoundingNotesClosesAndOpens() {
    midi.devices = {"Synth", "Port one", "Port two"};
    MidiPort port(midi);
    port.open();
    port.send({0x90, 60, 127});
    port.send({0x90, 64, 127});
    port.send({0x90, 67, 127});
    port.send({0x80, 60, 127});
    port.send({0x90, 64, 0}); // a note-on at velocity 0 ends it too
    QVERIFY(port.switchTo(2));
    port.setDeviceVolume({1, 2});
    port.send({0x90, 72, 127});
    QVERIFY(!port.switchTo(7));
    QCOMPARE(port.device(), 7u);
    QCOMPARE(log.take(),
             QStringList({"open 0", "msg C0 00 00 00", "msg 90 3C 7F 00", "msg 90 40 7F 00",
                          "msg 90 43 7F 00", "msg 80 3C 7F 00", "msg 90 40 00 00",
                          "msg 80 43 7F 00", "close", "open 2", "device-volume @2 1 2",
                          "msg @83 90 48 7F 00", "msg @83 80 48 7F 00", "close @83", "open 7"}));
  }

  void deviceNamesAreTheOutputsInOrder() {
    midi.devices = {"Synth", "Port one", "Port two"};
    MidiPort port(midi);
    QCOMPARE(port.deviceNames(), midi.devices);
    QCOMPARE(log.take(), QStringList({"devices"}));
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
