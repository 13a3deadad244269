// The port's calls on its outputs: what goes where, open, failed, switched and closed.
#include "sound/midi_port.h"
#include "support/recording_midi_output.h"

#include <QCoreApplication>
#include <QTest>

#include <atomic>
#include <chrono>
#include <thread>
#include <utility>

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

  // A MIDI keyboard plays on its own thread while the GUI thread switches: a key held
  // across the switch ends on the old port, and one struck while the switch ends the
  // old port's notes never reaches the old port after its note-offs, where it would
  // sound for good. The key is struck at the switch's first note-off.
  void aHeldMidiKeyEndsOnTheOldPortAcrossASwitch() {
    midi.devices = {"Synth", "Port one"};
    MidiPort port(midi);
    port.open("Synth");
    port.send({0x90, 60, 100}); // held on the keyboard
    std::thread keyboard;
    std::atomic<bool> struck{false};
    bool fired = false;
    midi.onSend = [&] {
      if (std::exchange(fired, true))
        return;
      keyboard = std::thread([&] {
        port.send({0x90, 62, 100});
        struck = true;
      });
      // Time for the keyboard's note to get in, where the switch lets it.
      for (int i = 0; i < 100 && !struck; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    };
    QVERIFY(port.switchTo("Port one"));
    keyboard.join();
    port.send({0x80, 60, 64}); // the held key let go
    port.close();
    const QStringList heard = log.take();
    const QStringList onTheOldPort = heard.mid(0, heard.indexOf("close"));
    QCOMPARE(onTheOldPort,
             QStringList({"open 0", "msg C0 00 00 00", "msg 90 3C 64 00", "msg 80 3C 7F 00"}));
    // The key struck meanwhile goes nowhere or to the new port, as the threads meet.
    QStringList afterwards = heard.mid(onTheOldPort.size());
    afterwards.removeOne("msg @1 90 3E 64 00");
    QCOMPARE(afterwards, QStringList({"close", "open 1", "msg @1 80 3C 40 00", "close @1"}));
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
