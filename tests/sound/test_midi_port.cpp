// The port's calls on its outputs: what goes where, open, failed, switched and closed.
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

  void openSelectsProgramZeroAndTheVolumeIsOneCall() {
    MidiPort port(midi);
    port.open("Recording synth");
    port.send({0x90, 60, 127});
    port.sendProgramChange(48);
    port.setVolume({65535, 0});
    port.setVolume({0, 65535});
    port.close();
    // After the close nothing is open: a late call goes nowhere.
    port.sendProgramChange(1);
    QCOMPARE(log.take(),
             QStringList({"open 0", "msg C0 00 00 00", "msg 90 3C 7F 00", "msg C0 30 00 00",
                          "device-volume 65535 0", "device-volume 0 65535", "close"}));
  }

  // Before an open and after one that failed, the null port takes every call silently.
  void withoutAnOpenOutputNothingGoesOut() {
    MidiPort unopened(midi);
    unopened.send({0x80, 60, 127});
    unopened.setVolume({1, 2});
    midi.devices.clear();
    MidiPort failed(midi);
    QVERIFY(!failed.open("Recording synth"));
    failed.setVolume({100, 100});
    failed.close();
    QCOMPARE(log.take(), QStringList({"open Recording synth"}));
  }

  // Every note still on ends on the old port before it closes; the new one then takes
  // the volume. The program goes out from the caller, not from here.
  void aSwitchEndsTheSoundingNotesClosesAndOpens() {
    midi.devices = {"Synth", "Port one", "Port two"};
    MidiPort port(midi);
    port.open("Synth");
    port.send({0x90, 60, 127});
    port.send({0x90, 64, 127});
    port.send({0x90, 67, 127});
    port.send({0x80, 60, 127});
    port.send({0x90, 64, 0}); // a note-on at velocity 0 ends it too
    QVERIFY(port.switchTo("Port two"));
    port.setVolume({1, 2});
    port.send({0x90, 72, 127});
    QVERIFY(!port.switchTo("Port seven"));
    port.send({0x90, 74, 127});
    QCOMPARE(log.take(), QStringList({"open 0", "msg C0 00 00 00", "msg 90 3C 7F 00",
                                      "msg 90 40 7F 00", "msg 90 43 7F 00", "msg 80 3C 7F 00",
                                      "msg 90 40 00 00", "msg 80 43 7F 00", "close", "open 2",
                                      "device-volume @2 1 2", "msg @2 90 48 7F 00",
                                      "msg @2 80 48 7F 00", "close @2", "open Port seven"}));
  }

  void namesAreTheOutputsInOrder() {
    midi.devices = {"Synth", "Port one", "Port two"};
    MidiPort port(midi);
    QCOMPARE(port.names(), midi.devices);
    QCOMPARE(port.defaultName(), "Synth");
    QCOMPARE(log.take(), QStringList({"devices"}));
  }

private:
  CallLog log;
  RecordingMidiOutputs midi{log};
};

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  MidiPortTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "test_midi_port.moc"
