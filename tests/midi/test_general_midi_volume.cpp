// The stereo volume as a system port hears it: controllers 7 and 10.
#include "midi/general_midi_volume.h"
#include "sound/stereo_balance.h"

#include <QTest>

using namespace sonvirel;

class GeneralMidiVolumeTest : public QObject {
  Q_OBJECT

private slots:
  // From the program's volume and balance, through the stereo volume they make.
  void volumeAndBalanceGiveControllers_data() {
    QTest::addColumn<int>("volume");
    QTest::addColumn<int>("balance");
    QTest::addColumn<int>("channelVolume");
    QTest::addColumn<int>("pan");
    QTest::newRow("full, centre") << 65535 << 65535 << 127 << 64;
    QTest::newRow("full left") << 65535 << 0 << 127 << 0;
    QTest::newRow("full right") << 65535 << 131070 << 127 << 127;
    QTest::newRow("half way left") << 65535 << 32768 << 127 << 32;
    QTest::newRow("half way right") << 65535 << 98303 << 127 << 96;
    QTest::newRow("first volume, centre") << 32000 << 65535 << 62 << 64;
    QTest::newRow("first volume, full left") << 32000 << 0 << 62 << 0;
    QTest::newRow("quietest") << 1 << 65535 << 0 << 64;
    QTest::newRow("silent keeps the centre") << 0 << 0 << 0 << 64;
  }
  void volumeAndBalanceGiveControllers() {
    QFETCH(int, volume);
    QFETCH(int, balance);
    QFETCH(int, channelVolume);
    QFETCH(int, pan);
    const GeneralMidiVolume got = GeneralMidiVolume::of(balancedVolume(volume, balance));
    QCOMPARE(int(got.volume), channelVolume);
    QCOMPARE(int(got.pan), pan);
  }

  void volumeThenPanOnChannelOne() {
    const auto messages = GeneralMidiVolume{100, 20}.messages();
    QCOMPARE(messages[0], (ShortMessage{0xB0, 7, 100}));
    QCOMPARE(messages[1], (ShortMessage{0xB0, 10, 20}));
  }
};

QTEST_GUILESS_MAIN(GeneralMidiVolumeTest)
#include "test_general_midi_volume.moc"
