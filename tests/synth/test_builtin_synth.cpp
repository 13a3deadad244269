#include "audio/audio_environment.h"
#include "signal_measures.h"
#include "synth/builtin_synth.h"
#include "synth/peak_limiter.h"

#include <QTest>

#include <cmath>
#include <memory>

using namespace sonvirel;
using test::peak;
using test::Stereo;

namespace {

constexpr double Rate = BuiltinSynth::SampleRate;

Stereo render(BuiltinSynth& synth, double seconds) {
  const auto frames = std::size_t(seconds * Rate);
  Stereo out{std::vector<float>(frames), std::vector<float>(frames)};
  synth.render(out.left.data(), out.right.data(), int(frames));
  return out;
}

// The tables write a volume as one word: left in the low 16 bits, right in the high.
StereoVolume words(quint32 packed) {
  return {static_cast<std::uint16_t>(packed & 0xFFFF), static_cast<std::uint16_t>(packed >> 16)};
}

// The loudness figures were measured with it; the system's default may be another.
constexpr const char* Pinned = SONVIREL_TEST_SOUNDFONT;
constexpr const char* SystemDefault = "";

// A synthesizer without audio, playing the notes at velocity 127 on program.
std::unique_ptr<BuiltinSynth> striking(int program, const QList<int>& notes,
                                       StereoVolume volume = OutputVolume::Full,
                                       const char* soundfont = Pinned) {
  auto synth = std::make_unique<BuiltinSynth>(
      BuiltinSynthOptions{.soundfont = soundfont, .startAudio = false});
  synth->setVolume(volume);
  synth->send({0xC0, std::uint8_t(program), 0});
  for (int note : notes)
    synth->send({0x90, std::uint8_t(note), 127});
  return synth;
}

// The reverb keeps a faint floor against denormals, far below anything heard.
bool silent(const Stereo& s) { return std::max(peak(s.left), peak(s.right)) < 1e-5f; }

} // namespace

class BuiltinSynthTest : public QObject {
  Q_OBJECT

private slots:
  void initTestCase() {
    // Before any thread starts, as the program does it.
    keepJackFromStartingAServer();
    prepareAudioEnvironment();
    for (const char* soundfont : {Pinned, SystemDefault}) {
      BuiltinSynth synth({.soundfont = soundfont, .startAudio = false});
      QVERIFY2(!synth.soundfont().empty(), "needs a General MIDI soundfont (timgm6mb-soundfont)");
    }
  }

  void playsInTune_data() {
    QTest::addColumn<int>("program");
    QTest::addColumn<int>("note");
    QTest::addColumn<double>("hertz");
    QTest::newRow("piano A4") << 0 << 69 << 440.0;
    QTest::newRow("piano A5") << 0 << 81 << 880.0;
    QTest::newRow("piano C3") << 0 << 48 << 130.81;
    QTest::newRow("flute C5") << 73 << 72 << 523.25;
  }
  void playsInTune() {
    QFETCH(int, program);
    QFETCH(int, note);
    QFETCH(double, hertz);
    // Whichever General MIDI soundfont the system chose plays in tune.
    auto synth = striking(program, {note}, OutputVolume::Full, SystemDefault);
    const Stereo out = render(*synth, 0.8);
    // Past the attack; 32768 samples are 0.68 s, bins of 1.5 Hz.
    const std::vector<float> held(out.left.begin() + std::ptrdiff_t(0.1 * Rate), out.left.end());
    const double found = test::fundamentalFrequency(held, Rate);
    QVERIFY2(std::fabs(found - hertz) <= 0.01 * hertz,
             qPrintable(QString("%1 Hz instead of %2 Hz").arg(found).arg(hertz)));
  }

  void volumeScalesEachChannel_data() {
    QTest::addColumn<QList<quint32>>("calls");
    QTest::addColumn<double>("left");
    QTest::addColumn<double>("right");
    QTest::newRow("full") << QList<quint32>{0xFFFFFFFF} << 1.0 << 1.0;
    QTest::newRow("left only") << QList<quint32>{0x0000FFFF} << 1.0 << 0.0;
    QTest::newRow("right only") << QList<quint32>{0xFFFF0000} << 0.0 << 1.0;
    QTest::newRow("half") << QList<quint32>{0x80008000} << 32768 / 65535.0 << 32768 / 65535.0;
    QTest::newRow("last call wins")
        << QList<quint32>{0x0000FFFF, 0x4000C000} << 0xC000 / 65535.0 << 0x4000 / 65535.0;
  }
  void volumeScalesEachChannel() {
    QFETCH(QList<quint32>, calls);
    QFETCH(double, left);
    QFETCH(double, right);
    auto full = striking(0, {69});
    auto scaled = striking(0, {69});
    for (quint32 word : calls)
      scaled->setVolume(words(word));
    const Stereo reference = render(*full, 0.5);
    const Stereo out = render(*scaled, 0.5);
    QVERIFY(peak(reference.left) > 0.01f && peak(reference.right) > 0.01f);
    // Sample for sample, once the gain has settled.
    const auto settled = std::size_t(0.01 * Rate);
    for (auto [gain, ref, got] : {std::tuple{left, &reference.left, &out.left},
                                  std::tuple{right, &reference.right, &out.right}}) {
      for (std::size_t i = settled; i < ref->size(); ++i) {
        const float expected = float((*ref)[i] * gain);
        QVERIFY2(
            std::fabs((*got)[i] - expected) <= 1e-6f,
            qPrintable(QString("sample %1: %2 instead of %3").arg(i).arg((*got)[i]).arg(expected)));
      }
    }
  }

  // Clearly heard alone, and never clipping in a full chord.
  void loudness_data() {
    QTest::addColumn<int>("program");
    QTest::addColumn<QList<int>>("notes");
    QTest::addColumn<float>("atLeast");
    QTest::newRow("one note") << 0 << QList<int>{69} << 0.05f;
    QTest::newRow("middle chord") << 0 << QList<int>{60, 64, 67, 72, 76, 79} << 0.05f;
    QTest::newRow("low chord") << 0 << QList<int>{36, 40, 43, 48, 52, 55} << 0.05f;
    QTest::newRow("high chord") << 0 << QList<int>{84, 88, 91, 93, 94, 96} << 0.05f;
    QTest::newRow("cluster") << 0 << QList<int>{60, 61, 62, 63, 64, 65} << 0.05f;
    // The loudest sounds the instrument group offers ("Orgel", "Synthesizer").
    QTest::newRow("strings chord") << 48 << QList<int>{60, 64, 67, 72, 76, 79} << 0.05f;
    QTest::newRow("strings low chord") << 48 << QList<int>{36, 40, 43, 48, 52, 55} << 0.05f;
    QTest::newRow("synth strings chord") << 50 << QList<int>{60, 64, 67, 72, 76, 79} << 0.05f;
  }
  void loudness() {
    QFETCH(int, program);
    QFETCH(QList<int>, notes);
    QFETCH(float, atLeast);
    auto synth = striking(program, notes);
    const Stereo out = render(*synth, 1.5);
    const float loudest = std::max(peak(out.left), peak(out.right));
    QVERIFY2(loudest >= atLeast && loudest <= PeakLimiter::Threshold + 1e-5f,
             qPrintable(QString::number(loudest)));
  }

  // Samples load as programs are chosen. Whether a program was preloaded in the
  // background, is still loading, or loads on the spot, it sounds the same; and a
  // synthesizer can go while its preloading runs.
  void preloadedProgramsSoundAsChosenOnes_data() {
    QTest::addColumn<int>("program");
    QTest::addColumn<int>("settleMs");
    QTest::newRow("strings, at once") << 48 << 0;
    QTest::newRow("strings, preloaded") << 48 << 300;
    QTest::newRow("flute, not preloaded") << 73 << 300;
    QTest::newRow("piano, after the strings") << 0 << 300;
  }
  void preloadedProgramsSoundAsChosenOnes() {
    QFETCH(int, program);
    QFETCH(int, settleMs);
    const QList<int> chord{60, 64, 67};
    auto plain = striking(program, chord);
    BuiltinSynth preloading(
        {Pinned, false, {}, {0, 48, 9, 41, 71, 50, 57, 75, 17, 24, 23, 14, 7}, {}});
    QTest::qSleep(settleMs);
    preloading.send({0xC0, 48, 0});
    preloading.send({0xC0, std::uint8_t(program), 0});
    for (int note : chord)
      preloading.send({0x90, std::uint8_t(note), 127});
    const Stereo expected = render(*plain, 0.5);
    const Stereo got = render(preloading, 0.5);
    QVERIFY(peak(expected.left) > 0.05f);
    QCOMPARE(got.left, expected.left);
    QCOMPARE(got.right, expected.right);
    BuiltinSynth leftAtOnce(
        {Pinned, false, {}, {48, 9, 41, 71, 50, 57, 75, 17, 24, 23, 14, 7}, {}});
  }

  // The soundfont loads in the background: what is sent meanwhile waits and then
  // plays exactly as if it had been sent to the loaded synthesizer, in its order.
  void messagesSentWhileLoadingPlayAsIfSentAfter() {
    const std::vector<ShortMessage> messages{
        {0xC0, 73, 0}, {0x90, 60, 127}, {0x80, 60, 0}, {0xC0, 0, 0}, {0x90, 67, 127}};
    BuiltinSynth whileLoading({.soundfont = Pinned, .startAudio = false});
    for (const ShortMessage m : messages)
      whileLoading.send(m);
    BuiltinSynth afterLoading({.soundfont = Pinned, .startAudio = false});
    QVERIFY(!afterLoading.soundfont().empty()); // waits for the loading
    for (const ShortMessage m : messages)
      afterLoading.send(m);
    const Stereo expected = render(afterLoading, 0.5);
    const Stereo got = render(whileLoading, 0.5);
    QVERIFY(peak(expected.left) > 0.05f);
    QCOMPARE(got.left, expected.left);
    QCOMPARE(got.right, expected.right);
  }

  void missingSoundfontIsSilent_data() {
    QTest::addColumn<bool>("startAudio");
    QTest::newRow("offline") << false;
    QTest::newRow("audio asked") << true;
  }
  void missingSoundfontIsSilent() {
    QFETCH(bool, startAudio);
    const std::string missing = "/nonexistent/none.sf2";
    BuiltinSynth synth({.soundfont = missing, .startAudio = startAudio});
    QVERIFY(synth.soundfont().empty());
    QVERIFY(synth.audioDriver().empty());
    QVERIFY2(synth.silentReason().find(missing) != std::string::npos, synth.silentReason().c_str());
    for (ShortMessage message :
         {ShortMessage{0xC0, 0, 0}, ShortMessage{0x90, 0x45, 0x7F}, ShortMessage{0x80, 0x45, 0}})
      synth.send(message);
    synth.setVolume({0x4000, 0x8000});
    synth.send({0x90, 69, 127});
    QVERIFY(silent(render(synth, 0.2)));
  }

  // Here there may or may not be a sound card; either way every call works, and
  // without a driver the synthesizer still plays offline.
  void audioAttemptLeavesAWorkingSynth() {
    BuiltinSynth synth({});
    if (synth.audioDriver().empty()) {
      QVERIFY2(synth.silentReason().find("audio") != std::string::npos,
               synth.silentReason().c_str());
      synth.send({0x90, 69, 127});
      QVERIFY(peak(render(synth, 0.3).left) > 0.05f);
    } else {
      QVERIFY(synth.silentReason().empty());
      synth.send({0x90, 69, 127});
      synth.setVolume({0, 0});
      synth.send({0x80, 69, 0});
    }
  }
};

QTEST_APPLESS_MAIN(BuiltinSynthTest)
#include "test_builtin_synth.moc"
