// The real program played from a MIDI keyboard: a JACK output port of the test's own
// stands for the keyboard, chosen with --input. Its notes light their keys and are
// heard at their pitch; unplugged and plugged in again, it is played again.
#include "desktop_fixture.h"
#include "jack_midi_keys.h"
#include "running_program.h"
#include "sink_recorder.h"
#include "sound_checks.h"
#include "window_layout.h"
#include "x_display.h"

#include <QCoreApplication>
#include <QTest>

#include <cmath>
#include <memory>

using namespace sonvirel;
using namespace sonvirel::desktop;
using std::chrono::milliseconds;

namespace {

// Unique per run, so that --input finds this one port and no other.
std::string keysName() { return "Test-Keys-" + std::to_string(QCoreApplication::applicationPid()); }

} // namespace

class MidiInputTest : public QObject, DesktopFixture {
  Q_OBJECT

  std::unique_ptr<JackMidiKeys> keys_;

  bool errorOutputSays(const QString& words) {
    for (int i = 0; i < 50 && !program().errorOutput().contains(words); ++i)
      QTest::qWait(100);
    return program().errorOutput().contains(words);
  }

private slots:
  void initTestCase() {
    // The keyboard first, so that the program finds it at its start.
    const std::string noJack = useTestsJackServer();
    QVERIFY2(noJack.empty(), noJack.c_str());
    keys_ = std::make_unique<JackMidiKeys>(keysName());
    QVERIFY2(keys_->open(), "the test's keyboard port did not open");
    const QString missing =
        startWithServers({"--input", QString::fromStdString(keysName()).toLower()});
    QVERIFY2(missing.isEmpty(), qPrintable(missing));
  }
  void cleanupTestCase() {
    closeAll();
    keys_.reset();
  }

  // Held for as long as the keyboard holds it: lit and heard at its pitch, then dark
  // and quiet after the note-off.
  void aHeldNoteLightsItsKeyAndIsHeard() {
    int x = 0, y = 0;
    layout::keyPoint(69, x, y);
    awaitQuiet();
    const std::size_t mark = recorder_->position();
    keys_->send({0x90, 69, 100});
    QVERIFY2(program().awaitPixel(x, y, Blue, milliseconds(1500)), "the key did not light");
    QTest::qWait(1200);
    QCOMPARE(program().grab(x, y, 1, 1).at(0, 0), Blue); // still held
    keys_->send({0x80, 69, 0});
    QVERIFY2(program().awaitPixel(x, y, White, milliseconds(1500)), "the key stayed lit");
    const HeldNote heard = heldNote(recorder_->take(mark, 2.5));
    QVERIFY2(heard.start, "the note was not heard");
    QVERIFY2(std::fabs(heard.pitch / 440.0 - 1) < 0.01,
             qPrintable(QString("heard %1 Hz").arg(heard.pitch)));
    QVERIFY(heard.levelHeld > HeldLevel);
  }

  void anUnpluggedKeyboardIsPlayedAgainWhenItReturns() {
    keys_.reset();
    QVERIFY2(errorOutputSays("has gone"), qPrintable(program().errorOutput()));
    keys_ = std::make_unique<JackMidiKeys>(keysName());
    QVERIFY(keys_->open());
    QVERIFY2(errorOutputSays("is back"), qPrintable(program().errorOutput()));
    int x = 0, y = 0;
    layout::keyPoint(60, x, y);
    keys_->send({0x90, 60, 100});
    QVERIFY2(program().awaitPixel(x, y, Blue, milliseconds(1500)), "the key did not light");
    keys_->send({0x80, 60, 0});
    QVERIFY(program().awaitPixel(x, y, White, milliseconds(1500)));
  }
};

QTEST_GUILESS_MAIN(MidiInputTest)
#include "test_midi_input.moc"
