// The MIDI output the core plays through: the one the command line names, opened at
// the start; a switch, which ends a sounding note on the old port first; a port that
// goes, given up for the built-in synthesizer. Whole ordered logs of the listings,
// opens, closes and what is sent.
#include "sound/instruments.h"
#include "support/core_fixture.h"
#include "support/guarded_test_main.h"

#include <QTest>

using namespace sonvirel;
using namespace sonvirel::test;

namespace {

QString program() {
  return QString("msg C0 %1 00 00")
      .arg(QString::number(instrumentProgram(FirstInstrument), 16).toUpper(), 2, QChar('0'));
}

// The instrument and the volume after a switch to the output marked so ("" for the
// first, "@2 " for the third), at full volume and centred as after the first activation.
QStringList instrumentOn(const QString& marked) {
  return {"msg " + marked + program().mid(4), "device-volume " + marked + "65535 65535"};
}

// A key on the output marked so, as the core shows and sends it.
QStringList keyOn(const QString& marked, int note) {
  QStringList log = ShownNoteOn(note) + QStringList{"sleep 800"} + ShownNoteOff(note);
  for (QString& entry : log)
    if (entry.startsWith("msg "))
      entry.insert(4, marked);
  return log;
}

} // namespace

class CoreOutputsTest : public QObject {
  Q_OBJECT

private slots:
  // The outputs read afresh each time, the one in use named; a switch closes the old
  // port, opens the new one and sends it the instrument.
  void aSwitchClosesOpensAndSendsTheInstrument() {
    CoreFixture f;
    f.midi.devices = {"Recording synth", "Port A", "Port B"};
    f.start();
    SoundCore::Outputs outputs = f.core->outputs();
    QCOMPARE(outputs.names, std::vector<std::string>({"Recording synth", "Port A", "Port B"}));
    QCOMPARE(outputs.current, std::string("Recording synth"));
    QCOMPARE(f.take(), QStringList({"devices"}));
    QVERIFY(f.core->chooseOutput("Port B"));
    QCOMPARE(f.take(), QStringList({"devices", "close", "open 2"}) + instrumentOn("@2 "));
    f.midi.devices.push_back("Port C");
    outputs = f.core->outputs();
    QCOMPARE(outputs.names.size(), std::size_t(4));
    QCOMPARE(outputs.current, std::string("Port B"));
    QVERIFY(f.core->chooseOutput("Recording synth"));
    QCOMPARE(f.take(), QStringList({"devices", "close @2", "open 0"}) + instrumentOn(""));
    // The one in use again changes nothing: no close, no open, no program.
    QVERIFY(f.core->chooseOutput("Recording synth"));
    QCOMPARE(f.take(), QStringList());
    QVERIFY(f.core->chooseOutput("Port A"));
    f.take();
    QVERIFY(f.core->chooseOutput("Port A"));
    QCOMPARE(f.take(), QStringList({"devices"}));
    QVERIFY(f.errors.isEmpty());
  }

  // --output as the core gets it before its start: that output opens in place of the
  // built-in synthesizer, and takes the first activation's volume.
  void theCommandLineChoiceOpensAtTheStart() {
    CoreFixture f;
    f.midi.devices = {"Recording synth", "Port A", "Port B"};
    QVERIFY(f.core->chooseOutput("Port B"));
    f.core->start();
    QCOMPARE(f.take(), QStringList({"devices", "open 2", "msg @2 C0 00 00 00"}));
    f.core->sendInitialVolumes();
    QCOMPARE(f.take(), QStringList({"show volume 65535", "device-volume @2 65535 65535"}));
    f.core->playKey(60);
    // Whether the port is still there, before it sounds.
    QCOMPARE(f.take(), QStringList({"devices"}) + instrumentOn("@2 ") + keyOn("@2 ", 60));
  }

  // A port that is gone by the start, or will not open, gives the built-in synthesizer
  // instead.
  void aCommandLineChoiceThatFailsGivesTheBuiltinSynth_data() {
    QTest::addColumn<QStringList>("devices");
    QTest::addColumn<QStringList>("expected");
    const QStringList two = {"Recording synth", "Port A"};
    QTest::newRow("gone") << QStringList({"Recording synth"})
                          << QStringList({"devices", "open 0", "msg C0 00 00 00"});
    QTest::newRow("will not open")
        << two
        << QStringList({"devices", "open 1", "open 0", instrumentOn("").first(),
                        "device-volume 32000 32000"});
  }
  void aCommandLineChoiceThatFailsGivesTheBuiltinSynth() {
    QFETCH(QStringList, devices);
    QFETCH(QStringList, expected);
    CoreFixture f;
    f.midi.devices.clear();
    for (const QString& name : devices)
      f.midi.devices.push_back(name.toStdString());
    f.midi.unopenable = {1};
    QVERIFY(f.core->chooseOutput("Port A"));
    f.core->start();
    QCOMPARE(f.take(), expected);
    f.core->playKey(60);
    QCOMPARE(f.take().filter("@").join(", "), QString());
  }

  // Chosen while a key sounds: the note ends on the old port before it closes; its own
  // note-off later goes to the new one, which takes it as nothing.
  void aSwitchDuringANoteTurnsItOffOnTheOldPortFirst() {
    CoreFixture f;
    f.midi.devices = {"Recording synth", "Port A"};
    f.start();
    f.waits.duringWait(1, [&f] {
      f.core->outputs();
      f.core->chooseOutput("Port A");
    });
    f.core->playKey(60);
    QCOMPARE(
        f.take(),
        instrumentOn("") + ShownNoteOn(60) +
            QStringList({"sleep 800", "devices", "devices", NoteOffEntry(60), "close", "open 1"}) +
            instrumentOn("@1 ") + QStringList({"msg @1 80 3C 7F 00", "key 60 off", "head 60 off"}));
    // The next key plays on the port alone.
    f.core->playKey(62);
    QCOMPARE(f.take(), QStringList({"devices"}) + instrumentOn("@1 ") + keyOn("@1 ", 62));
  }

  // A port that goes while chosen: found before the next sounding, or when the outputs
  // are read; the built-in synthesizer takes over and the key still sounds.
  void aPortThatWentGivesTheBuiltInSynthesizerBack() {
    CoreFixture f;
    f.midi.devices = {"Recording synth", "Port A"};
    f.start();
    QVERIFY(f.core->chooseOutput("Port A"));
    f.take();
    f.midi.devices = {"Recording synth"};
    f.core->playKey(60);
    QCOMPARE(f.take(), QStringList({"devices", "close @1", "open 0"}) + instrumentOn("") +
                           instrumentOn("") + keyOn("", 60));

    f.midi.devices = {"Recording synth", "Port A"};
    QVERIFY(f.core->chooseOutput("Port A"));
    f.take();
    f.midi.devices = {"Recording synth"};
    const SoundCore::Outputs outputs = f.core->outputs();
    QCOMPARE(outputs.names, std::vector<std::string>({"Recording synth"}));
    QCOMPARE(outputs.current, std::string("Recording synth"));
    QCOMPARE(f.take(), QStringList({"devices", "close @1", "open 0"}) + instrumentOn(""));
    QVERIFY(f.errors.isEmpty());
  }

  // Another port went: the chosen one moved up in the list, and it plays on, open as it
  // was.
  void aPortThatMovedInTheListPlaysOn() {
    CoreFixture f;
    f.midi.devices = {"Recording synth", "Port A", "Port B"};
    f.start();
    QVERIFY(f.core->chooseOutput("Port B"));
    f.take();
    f.midi.devices = {"Recording synth", "Port B"};
    f.core->playKey(60);
    QCOMPARE(f.take(), QStringList({"devices"}) + instrumentOn("@2 ") + keyOn("@2 ", 60));
  }
};

GUARDED_TEST_MAIN(CoreOutputsTest)

#include "test_core_outputs.moc"
