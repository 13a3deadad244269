// Instrument, volume and balance as the port sees them: driven through the controls,
// and on their own where what the window shows is not the question.
#include "sound/playback_state.h"
#include "sound/settings_display.h"
#include "sound/sound_settings.h"
#include "sound/stereo_balance.h"
#include "support/guarded_test_main.h"
#include "support/window_fixture.h"
#include "window/toolkit/radio_group.h"
#include "window/toolkit/track_bar.h"

#include <QAbstractButton>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace sonvirel;
using namespace sonvirel::test;

namespace {

const QStringList keyPress60 = {"msg 90 3C 7F 00", "sleep 800", "msg 80 3C 7F 00"};

void pickInstrument(MainWindowProbe w, int index) {
  QAbstractButton* option = w.instrumentGroup()->button(index);
  QTest::mouseClick(option, Qt::LeftButton, Qt::NoModifier, QPoint(8, option->height() / 2));
}

// The settings alone, on an opened recording port; the display logs what it is shown.
struct SettingsAlone final : SettingsDisplay {
  SettingsAlone() {
    port.open("Recording synth");
    log.take();
  }
  void showVolume(int volume) override { log.add(QString("show volume %1").arg(volume)); }
  void showBalance(int balance) override { log.add(QString("show balance %1").arg(balance)); }

  CallLog log;
  RecordingMidiOutputs midi{log};
  MidiPort port{midi};
  PlaybackState playback;
  SoundSettings settings{port, *this, playback};
};

} // namespace

class SoundSettingsTest : public QObject {
  Q_OBJECT

private slots:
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
    QTest::newRow("15171.130 rounds down") << 32000 << 100000 << 15171 << 32000;
    QTest::newRow("0.49999") << 1 << 32767 << 1 << 0;
    QTest::newRow("0.50001") << 1 << 32768 << 1 << 1;
    QTest::newRow("silent") << 0 << 12345 << 0 << 0;
  }
  void balanceGivesTheWorkedWords() {
    QFETCH(int, volume);
    QFETCH(int, balance);
    QFETCH(int, left);
    QFETCH(int, right);
    WindowFixture f;
    f.activate();
    f.w().balanceBar()->setPosition(balance == 65535 ? 1 : 65535);
    f.w().volumeBar()->setPosition(volume == 65535 ? 0 : 65535);
    f.take();
    f.w().volumeBar()->setPosition(volume);
    f.w().balanceBar()->setPosition(balance);
    const QStringList log = f.take();
    QCOMPARE(log.last(), QString("device-volume %1 %2").arg(left).arg(right));
    const StereoVolume words{static_cast<std::uint16_t>(left), static_cast<std::uint16_t>(right)};
    QCOMPARE(balancedVolume(volume, balance), words);
  }

  void muteAndUnmute() {
    WindowFixture f;
    f.activate();
    f.w().volumeBar()->setPosition(32000);
    f.take();
    f.click(f.w().muteButton());
    QCOMPARE(f.take(), QStringList({"device-volume 0 0"}));
    QCOMPARE(f.w().muteButton()->text(), QString("M"));
    f.click(f.w().muteButton());
    QCOMPARE(f.take(), QStringList({"device-volume 32000 32000"}));
    // Moved up by hand after a mute, the new position is the one a mute keeps.
    f.click(f.w().muteButton());
    f.w().volumeBar()->setPosition(5000);
    f.click(f.w().muteButton());
    f.take();
    f.click(f.w().muteButton());
    QCOMPARE(f.take(), QStringList({"device-volume 5000 5000"}));
  }

  void muteWithNothingSavedChangesNothing() {
    WindowFixture f;
    f.activate();
    f.w().volumeBar()->setPosition(0);
    f.take();
    f.click(f.w().muteButton());
    QCOMPARE(f.take(), QStringList());
    QCOMPARE(f.w().volumeBar()->position(), 0);
  }

  void centreSendsOnlyWhenOffCentre() {
    WindowFixture f;
    f.activate();
    f.click(f.w().centreButton());
    QCOMPARE(f.take(), QStringList());
    f.w().volumeBar()->setPosition(40000);
    f.w().balanceBar()->setPosition(10);
    f.take();
    f.click(f.w().centreButton());
    QCOMPARE(f.take(), QStringList({"device-volume 40000 40000"}));
  }

  void anInstrumentChosenWhileIdleWaitsForTheNextKey() {
    WindowFixture f;
    f.activate();
    pickInstrument(f.w(), 1); // "Orgel"
    QCOMPARE(f.w().instrumentGroup()->itemIndex(), 1);
    QCOMPARE(f.take(), QStringList());
    // A staff click sends no program: it sounds with the one last sent.
    f.clickStaff(97, 116);
    QCOMPARE(f.take(), keyPress60);
    f.pressKey(60);
    QCOMPARE(f.take(), InstrumentEntries(0x30) + keyPress60);
  }

  void anInstrumentChosenDuringPlaybackIsSentAtOnce() {
    QTemporaryDir scripts;
    QFile script(scripts.filePath("MELO1"));
    QVERIFY(script.open(QIODevice::WriteOnly) && script.write("1V60") == 4);
    script.close();
    WindowFixture f(scripts.path());
    f.activate();
    f.chooseMelody(0);
    f.waits.duringWait(1, [&] { pickInstrument(f.w(), 12); });
    f.click(f.w().playStopButton());
    QCOMPARE(f.take(), InstrumentEntries() + QStringList({"msg 90 3C 7F 00", "sleep 720"}) +
                           InstrumentEntries(0x42) + QStringList({"msg 80 3C 7F 00"}));
  }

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

  void aDragSendsForEveryNotificationAndTheUnchangedEnd() {
    WindowFixture f;
    f.activate();
    TrackBar* bar = f.w().balanceBar();
    const QPoint handle = bar->rect().center();
    QTest::mousePress(bar, Qt::LeftButton, Qt::NoModifier, handle);
    QTest::mouseMove(bar, handle + QPoint(-30, 0));
    QTest::mouseRelease(bar, Qt::LeftButton, Qt::NoModifier, handle + QPoint(-30, 0));
    const QStringList log = f.take();
    QVERIFY2(log.size() == 2, qPrintable(log.join(", ")));
    QCOMPARE(log[0], log[1]);
    QVERIFY(log[0].startsWith("device-volume 65535 "));
    QVERIFY(log[0] != "device-volume 65535 65535");
  }
};

GUARDED_TEST_MAIN(SoundSettingsTest)

#include "test_sound_settings.moc"
