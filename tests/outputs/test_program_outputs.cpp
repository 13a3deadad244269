// The program's outputs: the built-in synthesizer first and shared, every port taking
// the program's whole conversation whatever is missing.
#include "audio/audio_environment.h"
#include "outputs/program_outputs.h"
#include "signal_measures.h"

#include <QTest>

using namespace sonvirel;

namespace {

constexpr ShortMessage NoteOn{0x90, 0x45, 0x7F}; // A4 at velocity 127

// Offline: the tests listen to what the synthesizer renders. Any soundfont serves; the
// small one loads in milliseconds where MuseScore General, a system default, takes seconds.
BuiltinSynthOptions offline() {
  return {.soundfont = SONVIREL_TEST_SOUNDFONT, .startAudio = false};
}

// Peak of the next 0.2 s; below 1e-5 (the reverb's floor) is silence.
float loudness(BuiltinSynth& synth) {
  std::vector<float> left(9600), right(9600);
  synth.render(left.data(), right.data(), 9600);
  return std::max(test::peak(left), test::peak(right));
}

} // namespace

class ProgramOutputsTest : public QObject {
  Q_OBJECT

private slots:
  // Before any thread starts, as the program does it.
  void initTestCase() {
    keepJackFromStartingAServer();
    prepareAudioEnvironment();
  }

  void listsTheBuiltinSynthFirst() {
    ProgramOutputs outputs(offline());
    const std::vector<std::string> names = outputs.names();
    QVERIFY(!names.empty());
    QCOMPARE(names.front(), "Sonvirel GM Synthesizer");
    QCOMPARE(outputs.defaultName(), names.front());
    QVERIFY(std::find(names.begin(), names.end(), std::string()) == names.end());
    QCOMPARE(outputs.names(), names);
  }

  void opensTheBuiltinSynthAsOneSharedSynth() {
    ProgramOutputs outputs(offline());
    std::unique_ptr<MidiOutputPort> first = outputs.open(outputs.defaultName());
    std::unique_ptr<MidiOutputPort> second = outputs.open(outputs.defaultName());
    QVERIFY(first && second);
    auto synth = outputs.openSynth();
    QVERIFY(synth);
    first.reset();
    QCOMPARE(outputs.openSynth(), synth); // still open through the second port
    synth.reset();
    second.reset();
    QVERIFY(!outputs.openSynth()); // freed with the last port
  }

  // A name that is not listed, or no longer is, opens nothing.
  void aNameNotListedOpensNothing_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("empty") << "";
    QTest::newRow("never there") << "No such port 128:0";
    QTest::newRow("part of the synthesizer's name") << "Sonvirel GM";
  }
  void aNameNotListedOpensNothing() {
    QFETCH(QString, name);
    ProgramOutputs outputs(offline());
    QVERIFY(!outputs.open(name.toStdString()));
    QVERIFY(!outputs.openSynth());
  }

  // The one volume call is the synthesizer's stereo volume, the last one winning.
  void theVolumeIsTheSynthesizersStereoVolume() {
    ProgramOutputs outputs(offline());
    const std::unique_ptr<MidiOutputPort> port = outputs.open(outputs.defaultName());
    auto synth = outputs.openSynth();
    QCOMPARE(synth->volume(), OutputVolume::Full);
    port->setVolume({0x2222, 0x1111});
    QCOMPARE(synth->volume(), StereoVolume({0x2222, 0x1111}));
    port->setVolume({0, 0});
    port->send(NoteOn);
    QVERIFY(loudness(*synth) < 1e-5f);
    port->setVolume(OutputVolume::Full);
    port->send(NoteOn);
    QVERIFY(loudness(*synth) > 0.05f);
  }

  // The program's whole conversation with its output, whatever is missing.
  void worksWithoutSoundfontOrAudio_data() {
    QTest::addColumn<QString>("soundfont");
    QTest::addColumn<bool>("startAudio");
    QTest::newRow("no soundfont") << "/nonexistent/none.sf2" << false;
    QTest::newRow("no soundfont, audio asked") << "/nonexistent/none.sf2" << true;
    QTest::newRow("the system's soundfont, audio asked") << "" << true;
  }
  void worksWithoutSoundfontOrAudio() {
    QFETCH(QString, soundfont);
    QFETCH(bool, startAudio);
    ProgramOutputs outputs({.soundfont = soundfont.toStdString(), .startAudio = startAudio});
    QVERIFY(!outputs.names().empty());
    std::unique_ptr<MidiOutputPort> port = outputs.open(outputs.defaultName());
    QVERIFY(port);
    // Ready once loaded, whatever is missing: nothing would wait for it otherwise.
    QTRY_VERIFY(port->ready());
    for (ShortMessage message : {ShortMessage{0xC0, 0, 0}, NoteOn, ShortMessage{0x80, 0x45, 0}})
      port->send(message);
    port->setVolume(OutputVolume::Full);
    auto synth = outputs.openSynth();
    QVERIFY(synth);
    QCOMPARE(synth->volume(), OutputVolume::Full);
    if (!soundfont.isEmpty()) {
      port->send(NoteOn);
      QVERIFY(loudness(*synth) < 1e-5f);
    }
    synth.reset();
    port.reset();
    QVERIFY(!outputs.openSynth());
  }
};

QTEST_APPLESS_MAIN(ProgramOutputsTest)
#include "test_program_outputs.moc"
