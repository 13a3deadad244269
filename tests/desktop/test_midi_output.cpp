// The real program playing a MIDI port: a JACK input of the test's own stands for a
// synthesizer, chosen with --output; what arrives there is checked in order. Then the
// port goes away, and the program must fall back to the built-in synthesizer and be
// heard through PulseAudio again.
#include "desktop_fixture.h"
#include "jack_midi_keys.h"
#include "jack_midi_probe.h"
#include "running_program.h"
#include "sink_recorder.h"
#include "sound/instruments.h"
#include "sound_checks.h"
#include "window_layout.h"
#include "x_display.h"

#include <QCoreApplication>
#include <QProcess>

#include <QTest>
#include <csignal>
#include <optional>

#include <memory>

using namespace sonvirel;
using namespace sonvirel::desktop;
using std::chrono::milliseconds;

namespace {

// Unique per run, so that --output finds this one port and no other.
std::string probeName() {
  return "Probe-Synth-" + std::to_string(QCoreApplication::applicationPid());
}

QString hexByte(int byte) { return QString("%1").arg(byte, 2, 16, QChar('0')).toUpper(); }

// The tests' JACK server stopped, as a hung one is, until it goes.
class StoppedJack {
public:
  StoppedJack() : pid_(qEnvironmentVariableIntValue("SONVIREL_JACK_PID")) {
    if (pid_ > 0)
      ::kill(pid_, SIGSTOP);
  }
  ~StoppedJack() {
    if (pid_ > 0)
      ::kill(pid_, SIGCONT);
  }
  StoppedJack(const StoppedJack&) = delete;
  StoppedJack& operator=(const StoppedJack&) = delete;
  bool stopped() const { return pid_ > 0; }

private:
  const int pid_;
};

} // namespace

class MidiOutputTest : public QObject, DesktopFixture {
  Q_OBJECT

  std::unique_ptr<JackMidiProbe> probe_;

private slots:
  void initTestCase() {
    // The tests' JACK server, for the probe and the program alike.
    const std::string noJack = useTestsJackServer();
    QVERIFY2(noJack.empty(), noJack.c_str());
    probe_ = std::make_unique<JackMidiProbe>(probeName());
    QVERIFY2(probe_->open(), "the test's synthesizer port did not open");
    // A part of the port's name, in another case.
    const QString missing =
        startWithServers({"--output", QString::fromStdString(probeName()).toLower()});
    QVERIFY2(missing.isEmpty(), qPrintable(missing));
  }
  void cleanupTestCase() {
    closeAll();
    probe_.reset();
  }

  // Program 0 at the start; full volume and the centre when the window is first active,
  // once, as controllers 7 and 10; then for the key its instrument, the volumes again,
  // the note.
  void aKeyArrivesAtThePortInOrder() {
    int x = 0, y = 0;
    layout::keyPoint(60, x, y);
    awaitQuiet();
    const std::size_t mark = recorder_->position();
    program().click(x, y);
    QVERIFY2(probe_->awaitMessage("80 3C 7F", milliseconds(5000)),
             qPrintable(probe_->received().join(", ")));
    const QString volumes[] = {"B0 07 7F", "B0 0A 40"};
    QStringList expected = {"C0 00"};
    expected << volumes[0] << volumes[1];
    expected << "C0 " + hexByte(instrumentProgram(FirstInstrument)) << volumes[0] << volumes[1]
             << "90 3C 7F"
             << "80 3C 7F";
    QCOMPARE(probe_->received(), expected);
    // Nothing of it through PulseAudio: the built-in synthesizer is not the output.
    QVERIFY(!onset(recorder_->take(mark, 1.0)));
    QVERIFY2(!program().errorOutput().contains("built-in synthesizer"),
             qPrintable(program().errorOutput()));
  }

  // "M" mutes and unmutes: the channel volume goes to 0 and back, the pan stays.
  void muteGoesOutAsChannelVolume() {
    const qsizetype before = probe_->received().size();
    click(layout::MuteButton);
    QVERIFY2(probe_->awaitCount(before + 2, milliseconds(5000)),
             qPrintable(probe_->received().join(", ")));
    click(layout::MuteButton);
    QVERIFY2(probe_->awaitCount(before + 4, milliseconds(5000)),
             qPrintable(probe_->received().join(", ")));
    QCOMPARE(probe_->received().mid(before),
             QStringList({"B0 07 00", "B0 0A 40", "B0 07 7F", "B0 0A 40"}));
  }

  // The balance at its left end is pan 0; "II" centres it again at 64.
  void balanceGoesOutAsPan() {
    click(layout::BalanceBar);
    program().key("Home");
    QVERIFY2(probe_->awaitMessage("B0 0A 00", milliseconds(5000)),
             qPrintable(probe_->received().join(", ")));
    const qsizetype before = probe_->received().size();
    QCOMPARE(probe_->received().mid(before - 2), QStringList({"B0 07 7F", "B0 0A 00"}));
    click(layout::CentreButton);
    QVERIFY2(probe_->awaitCount(before + 2, milliseconds(5000)),
             qPrintable(probe_->received().join(", ")));
    QCOMPARE(probe_->received().mid(before), QStringList({"B0 07 7F", "B0 0A 40"}));
  }

  // Through the right-click menu, with the keys a user can use there: back to the
  // built-in synthesizer (heard, and nothing more at the port), then the port again.
  void theSubmenuSwitchesAndSwitchesBack() {
    // A key typed before a menu is up goes elsewhere: on a busy machine the menu and
    // its submenu take a moment to show.
    const auto chooseEntry = [this](int downs) {
      program().click(375, 470, 3);
      QTest::qWait(400);
      // "Hilfe", "Melodie öffnen…", "Üben…", then "MIDI-Ausgang".
      for (const char* key : {"Down", "Down", "Down", "Down", "Right"})
        program().key(key);
      QTest::qWait(400);
      for (int i = 0; i < downs; ++i)
        program().key("Down");
      program().key("Return");
      // A click while the menu is still closing would only close it.
      QTest::qWait(400);
    };
    int x = 0, y = 0;
    layout::keyPoint(62, x, y);
    const int before = static_cast<int>(probe_->received().size());
    chooseEntry(0);
    awaitQuiet();
    const std::size_t mark = recorder_->position();
    program().click(x, y);
    QVERIFY2(onset(recorder_->take(mark, 4.0)), "the built-in synthesizer was not heard");
    QCOMPARE(probe_->received().size(), before);

    chooseEntry(1);
    program().click(x, y);
    QVERIFY2(probe_->awaitMessage("80 3E 7F", milliseconds(5000)),
             qPrintable(probe_->received().join(", ")));
    const QString instrument = "C0 " + hexByte(instrumentProgram(FirstInstrument));
    QCOMPARE(probe_->received().mid(before),
             QStringList({instrument, "B0 07 7F", "B0 0A 40", instrument, "B0 07 7F", "B0 0A 40",
                          "90 3E 7F", "80 3E 7F"}));
  }

  // A port that fits several, or none, ends the program before its window: one line,
  // status 2.
  void aPortNamedAmbiguouslyOrNotAtAllIsRefused() {
    const std::string second = probeName() + "-2";
    JackMidiProbe other(second);
    QVERIFY(other.open());
    const QString part = QString::fromStdString(probeName()).toUpper();
    const struct {
      QString wanted, said;
    } rows[] = {{part, "fits several MIDI outputs"}, {"no-such-port", "name contains"}};
    for (const auto& row : rows) {
      QProcess run;
      run.setProgram(SONVIREL_EXECUTABLE);
      run.setArguments({"--output", row.wanted});
      run.start();
      QVERIFY(run.waitForFinished(20000));
      QCOMPARE(run.exitCode(), 2);
      const QString err = QString::fromUtf8(run.readAllStandardError());
      QVERIFY2(err.startsWith("sonvirel: ") && err.contains(row.said) && err.count('\n') == 1,
               qPrintable(err));
    }
  }

  // The port goes while chosen: the next key says so on standard error and sounds
  // through the built-in synthesizer.
  void unpluggedThePortFallsBackAndIsHeard() {
    probe_.reset();
    int x = 0, y = 0;
    layout::keyPoint(64, x, y);
    awaitQuiet();
    const std::size_t mark = recorder_->position();
    program().click(x, y);
    // The soundfont may still be loading: the note waits for it.
    const test::Stereo heard = recorder_->take(mark, 4.0);
    QVERIFY2(onset(heard), "the key was not heard after the fall-back");
    QVERIFY(program().running());
    QVERIFY2(program().errorOutput().contains("has gone; playing through the built-in "
                                              "synthesizer"),
             qPrintable(program().errorOutput()));
  }

  // A JACK server that hangs: the device options end within a few seconds with one
  // line saying so, and the window still shows and ends at SIGTERM within a second.
  void aHungJackEndsTheDeviceOptionsAndHoldsNoWindow() {
    closeAll();
    StoppedJack jack;
    QVERIFY2(jack.stopped(), "needs SONVIREL_JACK_PID (run under testing/with_servers.sh)");
    for (const QStringList& arguments :
         {QStringList{"--list-devices"}, QStringList{"--input", "keys"},
          QStringList{"--output", "synth"}}) {
      QProcess run;
      run.setProgram(SONVIREL_EXECUTABLE);
      run.setArguments(arguments);
      run.start();
      QVERIFY2(run.waitForFinished(10000),
               qPrintable(arguments.join(' ') + " did not end beside a hung JACK"));
      QCOMPARE(run.exitCode(), 2);
      const QString err = QString::fromUtf8(run.readAllStandardError());
      QVERIFY2(err.startsWith("sonvirel: ") && err.contains("JACK server that hangs") &&
                   err.count('\n') == 1,
               qPrintable(arguments.join(' ') + ": " + err));
    }
    RunningProgram beside(*x_);
    QVERIFY2(beside.shown(), "beside a hung JACK the window did not come up");
    QTest::qWait(500);
    beside.sendSignal(SIGTERM);
    QCOMPARE(beside.awaitExit(milliseconds(1000)), std::optional<int>(0));
  }
};

QTEST_GUILESS_MAIN(MidiOutputTest)
#include "test_midi_output.moc"
