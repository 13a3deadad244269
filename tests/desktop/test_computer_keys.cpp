// The computer keyboard on the real program: a letter held down through XTest lights its
// key and sounds its note at the sink for as long as it is held.
#include "desktop_fixture.h"
#include "running_program.h"
#include "sink_recorder.h"
#include "sound_checks.h"
#include "window_layout.h"
#include "x_display.h"

#include <QTest>

#include <cmath>

using namespace sonvirel;
using namespace sonvirel::desktop;
using std::chrono::milliseconds;

class ComputerKeysTest : public QObject, DesktopFixture {
  Q_OBJECT

private slots:
  void initTestCase() {
    const QString missing = startWithServers();
    QVERIFY2(missing.isEmpty(), qPrintable(missing));
  }
  void cleanupTestCase() { closeAll(); }

  // Z on the US keymap of the X server: C3 (note 48, 130.8 Hz) from a fresh start. The
  // organ holds its note unchanged, so the sound ends when the key comes up, not when it
  // decays; it is held well past the 800 ms of a click.
  void aHeldLetterSoundsItsNoteUntilLetGo() {
    const layout::Rect organ = layout::instrumentOption(1);
    program().click(organ.x + 8, organ.centreY());
    int x = 0, y = 0;
    layout::keyPoint(48, x, y);
    QCOMPARE(program().pixel(x, y), White);
    awaitQuiet();
    const std::size_t pressed = recorder_->position();
    program().holdKey("z");
    QVERIFY2(program().awaitPixel(x, y, Blue, milliseconds(1500)),
             "the key of note 48 did not turn blue while Z was held");
    QTest::qWait(1500);
    const std::size_t letGo = recorder_->position();
    program().letGoOfKey("z");
    QVERIFY2(program().awaitPixel(x, y, White, milliseconds(1500)),
             "the key of note 48 stayed blue after Z came up");

    const test::Stereo sound = recorder_->take(pressed, seconds(letGo - pressed) + 1.5);
    const std::optional<std::size_t> start = onset(sound);
    QVERIFY2(start, "holding Z sounded nothing");
    QVERIFY2(*start + frames(0.7) < letGo - pressed, "Z sounded too late to be measured");
    const std::vector<float> steady = slice(sound.left, *start + frames(0.1), frames(0.5));
    const double measured = medianPitch(steady, SinkRecorder::Rate);
    const double expected = 440.0 * std::pow(2.0, (48 - 69) / 12.0);
    qInfo("Z sounded %.1f Hz, %.1f ms after it went down", measured, seconds(*start) * 1000);
    QVERIFY2(std::fabs(measured / expected - 1) < 0.01,
             qPrintable(QString("Z sounded %1 Hz, not note 48 (%2 Hz)")
                            .arg(measured, 0, 'f', 1)
                            .arg(expected, 0, 'f', 1)));
    // Still sounding just before the key came up, and silent a while after.
    const std::size_t held = letGo - pressed;
    const double level = rms(steady);
    const double late = rms(slice(sound.left, held - frames(0.3), frames(0.2)));
    QVERIFY2(late > level / 2, qPrintable(QString("the note faded while Z was still held (level "
                                                  "%1, at first %2)")
                                              .arg(late, 0, 'f', 4)
                                              .arg(level, 0, 'f', 4)));
    const double after = rms(slice(sound.left, held + frames(0.9), frames(0.4)));
    QVERIFY2(after < level / 10, qPrintable(QString("the note went on after Z came up (level "
                                                    "%1, while held %2)")
                                                .arg(after, 0, 'f', 4)
                                                .arg(level, 0, 'f', 4)));
  }
};

QTEST_GUILESS_MAIN(ComputerKeysTest)
#include "test_computer_keys.moc"
