// The drivers a user may name, and that a named one is the only one tried.
#include "audio/audio_driver_names.h"
#include "audio/audio_environment.h"
#include "synth/builtin_synth.h"

#include <QTest>

#include <algorithm>

using namespace sonvirel;

class AudioDriverNamesTest : public QObject {
  Q_OBJECT

private slots:
  // Before any thread starts, as the program does it.
  void initTestCase() {
    keepJackFromStartingAServer();
    prepareAudioEnvironment();
  }

  void offersTheLiveDriversOnly() {
    const std::vector<std::string> names = offeredAudioDrivers();
    // Debian's FluidSynth is built with all three the program tries by itself.
    for (const char* expected : {"alsa", "jack", "pulseaudio"})
      QVERIFY2(std::count(names.begin(), names.end(), expected) == 1, expected);
    QVERIFY(std::count(names.begin(), names.end(), "file") == 0);
    QVERIFY(std::is_sorted(names.begin(), names.end()));
  }

  // JACK never runs here without a server, which the program will not start: the
  // synthesizer stays silent and says so, rather than playing through another driver.
  void aNamedDriverThatFailsIsNotReplaced() {
    BuiltinSynthOptions options;
    options.soundfont = SONVIREL_TEST_SOUNDFONT;
    options.audioDriver = "jack";
    BuiltinSynth synth(options);
    if (synth.audioDriver().empty()) {
      QCOMPARE(synth.silentReason(), std::string("the audio driver jack could not be opened"));
    } else {
      QCOMPARE(synth.audioDriver(), std::string("jack"));
      QVERIFY(synth.silentReason().empty());
    }
  }
};

QTEST_APPLESS_MAIN(AudioDriverNamesTest)
#include "test_audio_driver_names.moc"
