// Instrument, volume and balance on the settings alone: what the port is sent and what
// is shown of a change the settings make themselves.
#include "sound/midi_port.h"
#include "sound/playback_state.h"
#include "sound/sound_settings.h"
#include "support/guarded_test_main.h"
#include "support/recording_display.h"
#include "support/recording_midi_output.h"

#include <QTest>

using namespace sonvirel;
using namespace sonvirel::test;

namespace {

// The settings alone, on an opened recording port; the display logs what it is shown.
struct SettingsAlone {
  SettingsAlone() {
    port.open("Recording synth");
    log.take();
  }

  CallLog log;
  RecordingMidiOutputs midi{log};
  MidiPort port{midi};
  RecordingDisplay display{log};
  PlaybackState playback;
  SoundSettings settings{port, display, playback};
};

} // namespace

class SoundSettingsTest : public QObject {
  Q_OBJECT

private slots:
  void indexesOutsideTheTableGiveProgramSeven_data() {
    QTest::addColumn<int>("index");
    QTest::newRow("Clavinet") << 14;
    QTest::newRow("no selection") << -1;
  }
  void indexesOutsideTheTableGiveProgramSeven() {
    QFETCH(int, index);
    SettingsAlone alone;
    alone.settings.chooseInstrument(index);
    QCOMPARE(alone.log.take(), QStringList()); // nothing plays: it waits for the next sound
    alone.settings.applyInstrument();
    QCOMPARE(alone.log.take(), InstrumentEntries(0x07, 32000, 32000));
  }

  // A change the settings make themselves is shown, then sent; one that changes
  // nothing does neither.
  // Full volume, centred, in one volume call whatever was set before; only what
  // changed is shown.
  void theInitialVolumesAreOneCall_data() {
    QTest::addColumn<int>("volume");
    QTest::addColumn<int>("balance");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("as at start") << SoundSettings::FirstVolume << 65535
                                 << QStringList({"show volume 65535", "device-volume 65535 65535"});
    QTest::newRow("off centre at full")
        << SoundSettings::FullVolume << 0
        << QStringList({"show balance 65535", "device-volume 65535 65535"});
    QTest::newRow("nothing to change")
        << SoundSettings::FullVolume << 65535 << QStringList({"device-volume 65535 65535"});
  }
  void theInitialVolumesAreOneCall() {
    QFETCH(int, volume);
    QFETCH(int, balance);
    QFETCH(QStringList, expected);
    SettingsAlone alone;
    alone.settings.volumeMoved(volume);
    alone.settings.balanceMoved(balance);
    alone.log.take();
    alone.settings.sendInitialVolumes();
    QCOMPARE(alone.log.take(), expected);
  }

  void muteShowsThenSendsAndAnInstrumentKeepsTheDeviceSilent() {
    SettingsAlone alone;
    alone.settings.toggleMute();
    QCOMPARE(alone.log.take(), QStringList({"show volume 0", "device-volume 0 0"}));
    alone.settings.applyInstrument();
    QCOMPARE(alone.log.take(), InstrumentEntries(0x00, 0, 0));
    alone.settings.centreBalance();
    QCOMPARE(alone.log.take(), QStringList());
    alone.settings.toggleMute();
    QCOMPARE(alone.log.take(), QStringList({"show volume 32000", "device-volume 32000 32000"}));
  }
};

GUARDED_TEST_MAIN(SoundSettingsTest)

#include "test_sound_settings.moc"
