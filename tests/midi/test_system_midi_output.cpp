#include "midi/signal_measures.h"
#include "sound/midi/system_midi_output.h"

#include <QTest>

#include <cstring>

using namespace sonvirel;

namespace {

constexpr std::uint32_t NoteOn = 0x007F4590; // A4 at velocity 127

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

QByteArray nameOf(const MidiOutCaps& caps) {
  return QByteArray(caps.productName, int(strnlen(caps.productName, sizeof caps.productName)));
}

} // namespace

class SystemMidiOutputTest : public QObject {
  Q_OBJECT

private slots:
  void listsTheBuiltinSynthFirst() {
    SystemMidiOutput output(offline());
    const unsigned count = output.deviceCount();
    QVERIFY(count >= 1);
    QByteArrayList names;
    for (unsigned device = 0; device < count; ++device) {
      MidiOutCaps caps;
      output.deviceCaps(device, caps);
      names << nameOf(caps);
    }
    QCOMPARE(names.first(), QByteArray("Sonvirel GM Synthesizer"));
    QVERIFY(!names.contains(QByteArray()));
    QCOMPARE(output.deviceCount(), count);

    // Past the end the record stays as it was.
    MidiOutCaps untouched;
    std::memset(untouched.productName, 'x', sizeof untouched.productName);
    output.deviceCaps(count, untouched);
    QCOMPARE(QByteArray(untouched.productName, 32), QByteArray(32, 'x'));
  }

  void opensDeviceZeroAsOneSharedSynth() {
    SystemMidiOutput output(offline());
    MidiHandle first = 0, second = 0, missing = 0xABCD;
    output.open(&first, 0);
    output.open(&second, 0);
    output.open(&missing, output.deviceCount());
    QVERIFY(first != 0 && second != 0 && first != second);
    QCOMPARE(missing, MidiHandle(0xABCD));

    auto synth = output.openSynth();
    QVERIFY(synth);
    output.close(first);
    QCOMPARE(output.openSynth(), synth); // still open through the second handle
    synth.reset();
    output.close(second);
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
    MidiHandle closed = 0, open = 0;
    output.open(&closed, 0);
    output.close(closed);
    output.open(&open, 0);
    const MidiHandle bad = std::array<MidiHandle, 3>{closed, 0, 0xDEADBEEF}[std::size_t(which)];
    QVERIFY(bad != open);

    output.shortMessage(bad, NoteOn);
    output.setVolume(VolumeTarget::handle(bad), 0x1234);
    output.close(bad);

    auto synth = output.openSynth();
    QVERIFY(synth);
    QCOMPARE(synth->volume(), OutputVolume::Full);
    QVERIFY(loudness(*synth) < 1e-5f);
    output.shortMessage(open, NoteOn);
    QVERIFY(loudness(*synth) > 0.05f);
  }

  // Both kinds of volume call set the one volume of device 0; the last one wins,
  // and it outlives closing the device, as a device setting does.
  void volumeCallsShareOneVolume_data() {
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<quint32>("volume");
    QTest::newRow("device call before open")
        << QStringList{"device 0 0x11112222", "open"} << 0x11112222u;
    QTest::newRow("handle, then device")
        << QStringList{"open", "handle 0x11112222", "device 0 0x33334444"} << 0x33334444u;
    QTest::newRow("device, then handle")
        << QStringList{"open", "device 0 0x33334444", "handle 0x11112222"} << 0x11112222u;
    QTest::newRow("other devices are not it")
        << QStringList{"open", "device 0 0x11112222", "device 1 0x33334444"} << 0x11112222u;
    QTest::newRow("kept across close")
        << QStringList{"open", "handle 0x11112222", "close", "open"} << 0x11112222u;
  }
  void volumeCallsShareOneVolume() {
    QFETCH(QStringList, steps);
    QFETCH(quint32, volume);
    SystemMidiOutput output(offline());
    MidiHandle handle = 0;
    for (const QString& step : steps) {
      const QStringList words = step.split(' ');
      if (words[0] == "open")
        output.open(&handle, 0);
      else if (words[0] == "close")
        output.close(handle);
      else if (words[0] == "handle")
        output.setVolume(VolumeTarget::handle(handle), words[1].toUInt(nullptr, 16));
      else
        output.setVolume(VolumeTarget::device(words[1].toUInt()), words[2].toUInt(nullptr, 16));
    }
    auto synth = output.openSynth();
    QVERIFY(synth);
    QCOMPARE(synth->volume(), volume);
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
    const unsigned count = output.deviceCount();
    MidiOutCaps caps;
    for (unsigned device = 0; device < count; ++device)
      output.deviceCaps(device, caps);
    MidiHandle handle = 0;
    output.open(&handle, 0);
    QVERIFY(handle != 0);
    for (std::uint32_t message : {0x000000C0u, NoteOn, 0x00004580u})
      output.shortMessage(handle, message);
    output.setVolume(VolumeTarget::handle(handle), 0x80008000);
    output.setVolume(VolumeTarget::device(0), 0xFFFFFFFF);
    auto synth = output.openSynth();
    QVERIFY(synth);
    QCOMPARE(synth->volume(), OutputVolume::Full);
    if (!soundfont.isEmpty()) {
      output.shortMessage(handle, NoteOn);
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
    MidiHandle handle = 0, untouchedHandle = 0;
    output.open(&handle, 0);
    untouched.open(&untouchedHandle, 0);
    output.shortMessage(handle, NoteOn);
    untouched.shortMessage(untouchedHandle, NoteOn);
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
    output.setVolume(VolumeTarget::handle(handle), 0x0000FFFF);
    for (int block = 0; block < 8 && !QTest::currentTestFailed(); ++block)
      expectSame(256, "between the port call and the device call");
    if (QTest::currentTestFailed())
      return;
    output.setVolume(VolumeTarget::device(0), 0xFFFFFFFF);
    expectSame(4800, "after the pair");
  }
};

QTEST_APPLESS_MAIN(SystemMidiOutputTest)
#include "test_system_midi_output.moc"
