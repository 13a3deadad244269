#include "audio/audio_environment.h"
#include "signal_measures.h"
#include "sound/system_midi_output.h"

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

// "left right" in hexadecimal.
StereoVolume volumeOf(const QString& words) {
  const QStringList both = words.split(' ');
  return {static_cast<std::uint16_t>(both[0].toUInt(nullptr, 16)),
          static_cast<std::uint16_t>(both[1].toUInt(nullptr, 16))};
}

} // namespace

class SystemMidiOutputTest : public QObject {
  Q_OBJECT

private slots:
  // Before any thread starts, as the program does it.
  void initTestCase() { prepareAudioEnvironment(); }

  void listsTheBuiltinSynthFirst() {
    SystemMidiOutput output(offline());
    const std::vector<std::string> names = output.deviceNames();
    QVERIFY(!names.empty());
    QCOMPARE(names.front(), "Sonvirel GM Synthesizer");
    QVERIFY(std::find(names.begin(), names.end(), std::string()) == names.end());
    QCOMPARE(output.deviceNames(), names);
  }

  void opensDeviceZeroAsOneSharedSynth() {
    SystemMidiOutput output(offline());
    const std::optional<MidiHandle> first = output.open(0), second = output.open(0);
    QVERIFY(first && second && *first != 0 && *second != 0 && *first != *second);
    QVERIFY(!output.open(static_cast<unsigned>(output.deviceNames().size())));

    auto synth = output.openSynth();
    QVERIFY(synth);
    output.close(*first);
    QCOMPARE(output.openSynth(), synth); // still open through the second handle
    synth.reset();
    output.close(*second);
    QVERIFY(!output.openSynth()); // freed with the last handle
  }

  void staleAndUnknownHandlesAreIgnored_data() {
    QTest::addColumn<int>("which"); // 0: a closed handle, 1: zero, 2: never handed out
    QTest::newRow("closed handle") << 0;
    QTest::newRow("zero") << 1;
    QTest::newRow("never handed out") << 2;
  }
  void staleAndUnknownHandlesAreIgnored() {
    QFETCH(int, which);
    SystemMidiOutput output(offline());
    const MidiHandle closed = output.open(0).value();
    output.close(closed);
    const MidiHandle open = output.open(0).value();
    const MidiHandle bad = std::array<MidiHandle, 3>{closed, 0, 0xDEADBEEF}[std::size_t(which)];
    QVERIFY(bad != open);

    output.send(bad, NoteOn);
    output.setVolume(VolumeTarget::handle(bad), {0x1234, 0});
    output.close(bad);

    auto synth = output.openSynth();
    QVERIFY(synth);
    QCOMPARE(synth->volume(), OutputVolume::Full);
    QVERIFY(loudness(*synth) < 1e-5f);
    output.send(open, NoteOn);
    QVERIFY(loudness(*synth) > 0.05f);
  }

  // Both kinds of volume call set the one volume of device 0; the last one wins,
  // and it outlives closing the device, as a device setting does.
  void volumeCallsShareOneVolume_data() {
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("volume");
    QTest::newRow("device call before open")
        << QStringList{"device 0 2222 1111", "open"} << "2222 1111";
    QTest::newRow("handle, then device")
        << QStringList{"open", "handle 2222 1111", "device 0 4444 3333"} << "4444 3333";
    QTest::newRow("device, then handle")
        << QStringList{"open", "device 0 4444 3333", "handle 2222 1111"} << "2222 1111";
    QTest::newRow("other devices are not it")
        << QStringList{"open", "device 0 2222 1111", "device 1 4444 3333"} << "2222 1111";
    QTest::newRow("kept across close")
        << QStringList{"open", "handle 2222 1111", "close", "open"} << "2222 1111";
  }
  void volumeCallsShareOneVolume() {
    QFETCH(QStringList, steps);
    QFETCH(QString, volume);
    SystemMidiOutput output(offline());
    MidiHandle handle = 0;
    for (const QString& step : steps) {
      const QString words = step.section(' ', 1);
      if (step == "open")
        handle = output.open(0).value();
      else if (step == "close")
        output.close(handle);
      else if (step.startsWith("handle"))
        output.setVolume(VolumeTarget::handle(handle), volumeOf(words));
      else
        output.setVolume(VolumeTarget::device(words.section(' ', 0, 0).toUInt()),
                         volumeOf(words.section(' ', 1)));
    }
    auto synth = output.openSynth();
    QVERIFY(synth);
    QCOMPARE(synth->volume(), volumeOf(volume));
  }

  // The program's whole conversation with its output, whatever is missing.
  void worksWithoutSoundfontOrAudio_data() {
    QTest::addColumn<QString>("soundfont");
    QTest::addColumn<bool>("startAudio");
    QTest::addColumn<bool>("inBackground");
    QTest::newRow("no soundfont") << "/nonexistent/none.sf2" << false << false;
    QTest::newRow("no soundfont, audio asked") << "/nonexistent/none.sf2" << true << false;
    QTest::newRow("as the program starts it") << "" << true << true;
  }
  void worksWithoutSoundfontOrAudio() {
    QFETCH(QString, soundfont);
    QFETCH(bool, startAudio);
    QFETCH(bool, inBackground);
    SystemMidiOutput output({.soundfont = soundfont.toStdString(), .startAudio = startAudio});
    if (inBackground)
      output.prepareBuiltinSynth();
    QVERIFY(!output.deviceNames().empty());
    const std::optional<MidiHandle> opened = output.open(0);
    QVERIFY(opened && *opened != 0);
    const MidiHandle handle = *opened;
    for (ShortMessage message : {ShortMessage{0xC0, 0, 0}, NoteOn, ShortMessage{0x80, 0x45, 0}})
      output.send(handle, message);
    output.setVolume(VolumeTarget::handle(handle), {0x8000, 0x8000});
    output.setVolume(VolumeTarget::device(0), OutputVolume::Full);
    auto synth = output.openSynth();
    QVERIFY(synth);
    QCOMPARE(synth->volume(), OutputVolume::Full);
    if (!soundfont.isEmpty()) {
      output.send(handle, NoteOn);
      QVERIFY(loudness(*synth) < 1e-5f);
    }
    synth.reset();
    output.close(handle);
    QVERIFY(!output.openSynth());
  }

  // Every key press re-sends the volume as a pair: the port's one word (right word 0),
  // then the device's two words. Rendered between the two calls, the sound must play on
  // as if neither had come: beside a synthesizer that got no volume call, sample for
  // sample.
  void volumePairReachesTheSoundWhole() {
    SystemMidiOutput output(offline()), untouched(offline());
    const MidiHandle handle = output.open(0).value();
    const MidiHandle untouchedHandle = untouched.open(0).value();
    output.send(handle, NoteOn);
    untouched.send(untouchedHandle, NoteOn);
    auto synth = output.openSynth(), reference = untouched.openSynth();
    const auto expectSame = [&](int frames, const char* when) {
      test::Stereo heard{std::vector<float>(std::size_t(frames)),
                         std::vector<float>(std::size_t(frames))};
      test::Stereo expected = heard;
      synth->render(heard.left.data(), heard.right.data(), frames);
      reference->render(expected.left.data(), expected.right.data(), frames);
      QVERIFY2(test::peak(expected.right) > 0.01f, when);
      QVERIFY2(heard.left == expected.left, when);
      QVERIFY2(heard.right == expected.right, when);
    };
    expectSame(4800, "before the pair");
    output.setVolume(VolumeTarget::handle(handle), {0xFFFF, 0});
    for (int block = 0; block < 8 && !QTest::currentTestFailed(); ++block)
      expectSame(256, "between the port call and the device call");
    if (QTest::currentTestFailed())
      return;
    output.setVolume(VolumeTarget::device(0), OutputVolume::Full);
    expectSame(4800, "after the pair");
  }
};

QTEST_APPLESS_MAIN(SystemMidiOutputTest)
#include "test_system_midi_output.moc"
