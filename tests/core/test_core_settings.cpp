// Instrument, volume, balance, mute and centre as the core takes them from the window's
// controls: what the port is sent and what the window is told to show, in order.
#include "sound/stereo_balance.h"
#include "support/core_fixture.h"
#include "support/guarded_test_main.h"
#include "support/test_files.h"

#include <QTest>

using namespace sonvirel;
using namespace sonvirel::test;

namespace {

// Leaves out the instrument entries, so a test can put them in front for a key and expect none for
// a staff note.
QStringList keyPress60() { return ShownNoteOn(60) + QStringList{"sleep 800"} + ShownNoteOff(60); }

} // namespace

class CoreSettingsTest : public QObject {
  Q_OBJECT

private slots:
  // Balance runs from 0 to 131070 with the centre at 65535. The side it leans towards keeps the
  // full volume; the other gets volume times the distance from the far end, over 65535, rounded to
  // the nearest whole.
  void balanceGivesTheWorkedWords_data() {
    QTest::addColumn<int>("volume");
    QTest::addColumn<int>("balance");
    QTest::addColumn<int>("left");
    QTest::addColumn<int>("right");
    QTest::newRow("centre") << 65535 << 65535 << 65535 << 65535;
    QTest::newRow("full left") << 65535 << 0 << 65535 << 0;
    QTest::newRow("full right") << 65535 << 131070 << 0 << 65535;
    QTest::newRow("left quarter") << 65535 << 32768 << 65535 << 32768;
    QTest::newRow("right quarter") << 65535 << 131070 - 32768 << 32768 << 65535;
    QTest::newRow("just left") << 65535 << 65534 << 65535 << 65534;
    QTest::newRow("just right") << 65535 << 65536 << 65534 << 65535;
    QTest::newRow("centre, lower volume") << 32000 << 65535 << 32000 << 32000;
    QTest::newRow("19531.548 rounds up") << 32000 << 40000 << 32000 << 19532;
    // Right of the centre the left side shrinks: 131070 - 100000 = 31070, and 32000 * 31070 /
    // 65535 = 15171.130.
    QTest::newRow("15171.130 rounds down") << 32000 << 100000 << 15171 << 32000;
    // This row and the next lie on either side of one half, where cutting off the fraction would
    // give 0 for both.
    QTest::newRow("0.49999") << 1 << 32767 << 1 << 0;
    QTest::newRow("0.50001") << 1 << 32768 << 1 << 1;
    QTest::newRow("silent") << 0 << 12345 << 0 << 0;
  }
  void balanceGivesTheWorkedWords() {
    QFETCH(int, volume);
    QFETCH(int, balance);
    QFETCH(int, left);
    QFETCH(int, right);
    CoreFixture f;
    f.start();
    // Both controls first go somewhere other than the row's values, so the two moves under test
    // are real changes even for a centred or full-volume row.
    f.core->balanceMoved(balance == 65535 ? 1 : 65535);
    f.core->volumeMoved(volume == 65535 ? 0 : 65535);
    f.take();
    f.core->volumeMoved(volume);
    f.core->balanceMoved(balance);
    const QStringList log = f.take();
    // Only the last entry counts: until the balance has moved too, the volume is combined with the
    // old balance.
    QCOMPARE(log.last(), QString("device-volume %1 %2").arg(left).arg(right));
    const StereoVolume words{static_cast<std::uint16_t>(left), static_cast<std::uint16_t>(right)};
    QCOMPARE(balancedVolume(volume, balance), words);
  }

  void muteAndUnmute() {
    CoreFixture f;
    f.start();
    f.core->volumeMoved(32000);
    f.take();
    f.core->toggleMute();
    QCOMPARE(f.take(), QStringList({"show volume 0", "device-volume 0 0"}));
    f.core->toggleMute();
    QCOMPARE(f.take(), QStringList({"show volume 32000", "device-volume 32000 32000"}));
    // Moved up by hand after a mute, the new position is the one a mute keeps.
    f.core->toggleMute();
    f.core->volumeMoved(5000);
    // Mutes from 5000, which replaces the 32000 kept by the mute before; the next toggle must
    // bring back 5000.
    f.core->toggleMute();
    f.take();
    f.core->toggleMute();
    QCOMPARE(f.take(), QStringList({"show volume 5000", "device-volume 5000 5000"}));
  }

  // Zero reached by hand leaves no earlier volume to restore, so the toggle neither shows nor
  // sends anything.
  void muteWithNothingSavedChangesNothing() {
    CoreFixture f;
    f.start();
    f.core->volumeMoved(0);
    f.take();
    f.core->toggleMute();
    QCOMPARE(f.take(), QStringList());
    QCOMPARE(f.core->volume(), 0);
  }

  void centreSendsOnlyWhenOffCentre() {
    CoreFixture f;
    f.start();
    f.core->centreBalance();
    QCOMPARE(f.take(), QStringList());
    f.core->volumeMoved(40000);
    // Far left, the right side gets only 40000 * 10 / 65535, about 6; centring brings it back to
    // 40000 and leaves the volume alone.
    f.core->balanceMoved(10);
    f.take();
    f.core->centreBalance();
    QCOMPARE(f.take(), QStringList({"show balance 65535", "device-volume 40000 40000"}));
  }

  void anInstrumentChosenWhileIdleWaitsForTheNextKey() {
    CoreFixture f;
    f.start();
    f.core->chooseInstrument(1); // "Orgel"
    QCOMPARE(f.core->instrument(), 1);
    QCOMPARE(f.take(), QStringList());
    // A staff note sends no program: it sounds with the one last sent.
    f.core->playStaffNote(60);
    QCOMPARE(f.take(), keyPress60());
    f.core->playKey(60);
    QCOMPARE(f.take(), InstrumentEntries(0x30) + keyPress60());
  }

  void anInstrumentChosenDuringPlaybackIsSentAtOnce() {
    TestFiles scripts;
    scripts.writeScript(1, {"1V60"});
    CoreFixture f(scripts.path());
    f.start();
    f.core->chooseMelody(0);
    // Set up before the playback, which returns only once the melody is over. The new program
    // lands between the wait and the note-off, with no further key needed.
    f.waits.duringWait(1, [&] { f.core->chooseInstrument(12); });
    f.core->playOrStopMelody();
    QCOMPARE(f.take(), QStringList{"playing on"} + InstrumentEntries() + ShownNoteOn(60, false) +
                           QStringList{"sleep 720"} + InstrumentEntries(0x42) +
                           ShownNoteOff(60, false) + QStringList{"playing off"});
  }
};

GUARDED_TEST_MAIN(CoreSettingsTest)

#include "test_core_settings.moc"
