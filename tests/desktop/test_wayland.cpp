// The real program on Wayland: a headless Weston of the test's own, the program on Qt's
// wayland platform, and Weston's screenshots to see the window. Nothing can press
// through Weston from outside, but a MIDI keyboard plays the program there as anywhere:
// a JACK port of the test's own, chosen with --input. So this checks that the window
// comes up whole and drawn at the output's scale, that a held note lights its key and
// is heard at its pitch on the tests' audio sink, dark and quiet again after its
// note-off, with its head on the staff, at full volume, and that the program ends as
// asked. The headless output has no seat, so the window is never given the focus: on
// Wayland it is ready once shown. Mouse and computer keys are checked on X11 only.
#include "jack_midi_keys.h"
#include "notation/staff_geometry.h"
#include "sink_recorder.h"
#include "sound_checks.h"
#include "window_layout.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <chrono>
#include <cmath>
#include <csignal>
#include <memory>
#include <optional>

using namespace sonvirel;
using namespace sonvirel::desktop;

namespace {

constexpr const char* Socket = "sonvirel-test";
constexpr QRgb Black = 0xff000000u, White = 0xffffffffu, StaffGrey = 0xffb5b5b5u;
// A white key while its note sounds.
constexpr QRgb Blue = 0xff0000ffu;

// Where a row of the screenshot shows the keyboard's 37 outlines, each scale pixels wide
// and 24 x scale apart with white between: the first outline's top-left pixel.
std::optional<QPoint> keyboardAt(const QImage& shot, int scale) {
  const QImage image = shot.convertToFormat(QImage::Format_RGB32);
  const int step = 24 * scale;
  for (int y = 0; y < image.height(); ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x + step * 36 + scale < image.width(); ++x) {
      bool keys = true;
      for (int k = 0; k <= 36 && keys; ++k) {
        for (int i = 0; i < scale && keys; ++i)
          keys = row[x + step * k + i] == Black;
        keys = keys && (k == 36 || row[x + step * k + step / 2] == White);
      }
      if (keys)
        return QPoint(x, y);
    }
  }
  return std::nullopt;
}

// The window's top-left device pixel, from where keyboardAt() found the keys' top: it
// stands 301 logical pixels down the window, the keyboard 34 across.
QPoint windowCorner(QPoint keyboard, int scale) {
  return keyboard - QPoint(layout::Keyboard.x, layout::Keyboard.y + layout::KeyTop) * scale;
}

// The device pixel where a user would press the key.
QPoint keyAt(QPoint keyboard, int scale, int note) {
  int x = 0, y = 0;
  layout::keyPoint(note, x, y);
  return windowCorner(keyboard, scale) + QPoint(x, y) * scale;
}

// The device rows of the top staff line's own grey, across it beside the clef: as many
// as the scale when the window draws at the output's scale, none when the compositor
// smoothed an enlarged window drawn at scale 1.
int staffLineRows(const QImage& shot, QPoint keyboard, int scale) {
  // The line is row 51, and column 82 crosses nothing else there.
  const QPoint corner = windowCorner(keyboard, scale);
  const int x = corner.x() + 82 * scale;
  int rows = 0;
  for (int y = corner.y() + 46 * scale; y < corner.y() + 57 * scale; ++y)
    if (x >= 0 && y >= 0 && x < shot.width() && y < shot.height())
      rows += shot.pixel(x, y) == StaffGrey;
  return rows;
}

// Unique per run, so that --input finds this one port and no other.
std::string keysName() { return "Test-Keys-" + std::to_string(QCoreApplication::applicationPid()); }

// How many pixels of the area are the sounding blue.
int blueIn(const QImage& shot, const QRect& area) {
  int count = 0;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x)
      count += shot.valid(x, y) && shot.pixel(x, y) == Blue;
  return count;
}

// What the screenshot shows at the point, for a message.
QString colourAt(const QImage& shot, QPoint at) {
  if (!shot.valid(at))
    return "not in the screenshot";
  return QString("#%1").arg(shot.pixel(at) & 0xffffffu, 6, 16, QChar('0'));
}

} // namespace

class WaylandTest : public QObject {
  Q_OBJECT

  QTemporaryDir runtime_; // Weston's socket and the screenshots
  QProcess weston_;
  QProcess program_;
  std::unique_ptr<JackMidiKeys> keys_;
  std::unique_ptr<SinkRecorder> recorder_;

  QProcessEnvironment environment() const {
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    e.insert("XDG_RUNTIME_DIR", runtime_.path());
    e.insert("WAYLAND_DISPLAY", Socket);
    e.remove("DISPLAY"); // nothing may fall back to the X server
    return e;
  }

  // A screenshot of Weston's whole output, or a null image.
  QImage screenshot() {
    QDir dir(runtime_.path());
    for (const QString& old : dir.entryList({"wayland-screenshot-*.png"}))
      dir.remove(old);
    QProcess shooter;
    shooter.setProcessEnvironment(environment());
    shooter.setWorkingDirectory(runtime_.path());
    shooter.start("weston-screenshooter", {});
    if (!shooter.waitForFinished(10000) || shooter.exitCode() != 0)
      return {};
    const QStringList shots = dir.entryList({"wayland-screenshot-*.png"});
    return shots.isEmpty() ? QImage() : QImage(dir.filePath(shots.first()));
  }

  // Weston with one output at this scale; the window's room is in logical pixels. The
  // socket file shows it listens.
  bool startWeston(int scale) {
    weston_.setProcessEnvironment(environment());
    weston_.setStandardOutputFile(runtime_.filePath("weston.log"));
    weston_.setStandardErrorFile(runtime_.filePath("weston.log"));
    // Pixman draws the output in memory, so screenshots work with no GPU; --debug lets
    // the screenshooter in.
    weston_.start("weston", {"--backend=headless-backend.so", "--use-pixman", "--debug",
                             "--width=1100", "--height=720", QString("--scale=%1").arg(scale),
                             QString("--socket=") + Socket});
    if (!weston_.waitForStarted(10000))
      return false;
    for (int tries = 0; tries < 100 && !QFile::exists(runtime_.filePath(Socket)); ++tries)
      QTest::qWait(100);
    return QFile::exists(runtime_.filePath(Socket));
  }

  // Saved where the desktop tests leave what they saw, for a look after a failure.
  static void keep(const QImage& shot, const QString& name) {
    shot.save(QDir(qEnvironmentVariable("SONVIREL_DESKTOP_DIR", QDir::tempPath())).filePath(name));
  }

  // Weston at this scale and the program on it with the arguments, until the window shows
  // its keyboard: where that is, or nothing after a failure, with why.
  std::optional<QPoint> startProgram(int scale, const QStringList& arguments, QImage& shot,
                                     QString& why) {
    if (!startWeston(scale)) {
      why = "weston did not start";
      return std::nullopt;
    }
    QProcessEnvironment e = environment();
    e.insert("QT_QPA_PLATFORM", "wayland");
    e.insert("SONVIREL_SOUNDFONT", SONVIREL_TEST_SOUNDFONT);
    e.insert("LC_ALL", "C.UTF-8");
    program_.setProcessEnvironment(e);
    program_.setProcessChannelMode(QProcess::SeparateChannels);
    program_.start(SONVIREL_EXECUTABLE, arguments);
    if (!program_.waitForStarted(10000)) {
      why = "the program did not start";
      return std::nullopt;
    }
    for (int tries = 0; tries < 100 && !keyboardAt(shot, scale); ++tries) {
      QTest::qWait(100);
      shot = screenshot();
    }
    const std::optional<QPoint> keyboard = keyboardAt(shot, scale);
    if (shot.isNull()) {
      why = "weston-screenshooter took no screenshot";
    } else if (!keyboard) {
      keep(shot, "wayland-missing-window.png");
      why = "no window with the keyboard came up on Weston; the program said: " +
            QString::fromUtf8(program_.readAllStandardError());
    }
    return keyboard;
  }

  // Screenshots until the pixel has the colour, for up to `most`; the last one in shot.
  bool awaitColour(QPoint at, QRgb colour, std::chrono::milliseconds most, QImage& shot) {
    const auto until = std::chrono::steady_clock::now() + most;
    do {
      shot = screenshot();
      if (shot.valid(at) && shot.pixel(at) == colour)
        return true;
    } while (std::chrono::steady_clock::now() < until);
    return false;
  }

private slots:
  void initTestCase() {
    if (QStandardPaths::findExecutable("weston").isEmpty())
      QSKIP("no weston (scripts/install-deps.sh display)");
    QVERIFY(runtime_.isValid());
  }

  // Each row starts its own Weston and program, and ends both.
  void cleanup() {
    if (program_.state() != QProcess::NotRunning) {
      program_.kill();
      program_.waitForFinished(5000);
    }
    if (weston_.state() != QProcess::NotRunning) {
      weston_.terminate();
      if (!weston_.waitForFinished(5000))
        weston_.kill();
      weston_.waitForFinished(5000);
    }
    keys_.reset();
    recorder_.reset();
  }

  void windowShowsOnWayland_data() {
    QTest::addColumn<int>("scale");
    QTest::newRow("scale 1") << 1;
    QTest::newRow("scale 2") << 2;
  }
  void windowShowsOnWayland() {
    QFETCH(int, scale);
    QImage shot;
    QString why;
    const std::optional<QPoint> keyboard = startProgram(scale, {}, shot, why);
    QVERIFY2(keyboard, qPrintable(why));
    const int lineRows = staffLineRows(shot, *keyboard, scale);
    QVERIFY2(lineRows == scale,
             qPrintable(QString("the staff line is %1 rows of its grey, not %2: the window is "
                                "not drawn at the output's scale")
                            .arg(lineRows)
                            .arg(scale)));

    QVERIFY2(program_.state() == QProcess::Running, "the program ended by itself");
    // Like the other desktop tests, through the tests' audio server.
    const QString said = QString::fromUtf8(program_.readAllStandardError());
    QVERIFY2(!said.contains("plays no sound"), qPrintable("the program said: " + said));

    // A logout ends it as on X11.
    ::kill(pid_t(program_.processId()), SIGTERM);
    QVERIFY2(program_.waitForFinished(10000), "SIGTERM did not end the program");
    QCOMPARE(program_.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program_.exitCode(), 0);
    const QString rest = QString::fromUtf8(program_.readAllStandardError());
    QVERIFY2(!rest.contains("plays no sound"), qPrintable("the program said: " + rest));
  }

  // A4 held from the MIDI keyboard: lit and heard at 440 Hz while held, then dark and
  // quiet after the note-off, as on X11.
  void aHeldNoteLightsItsKeyAndIsHeard_data() { windowShowsOnWayland_data(); }
  void aHeldNoteLightsItsKeyAndIsHeard() {
    QFETCH(int, scale);
    using std::chrono::milliseconds;
    const std::string noJack = useTestsJackServer();
    QVERIFY2(noJack.empty(), noJack.c_str());
    // The keyboard first, so that the program finds it at its start.
    keys_ = std::make_unique<JackMidiKeys>(keysName());
    QVERIFY2(keys_->open(), "the test's keyboard port did not open");
    recorder_ = std::make_unique<SinkRecorder>();
    QImage shot;
    QString why;
    const std::optional<QPoint> keyboard =
        startProgram(scale, {"--input", QString::fromStdString(keysName()).toLower()}, shot, why);
    QVERIFY2(keyboard, qPrintable(why));
    const QPoint key = keyAt(*keyboard, scale, 69);
    QVERIFY2(shot.valid(key) && shot.pixel(key) == White,
             qPrintable("A4's key is " + colourAt(shot, key) + " before it is played"));

    awaitQuiet(*recorder_, std::chrono::seconds(3));
    const std::size_t mark = recorder_->position();
    // A screenshot keeps both cores busy for a while (Weston reads the output back, the
    // shooter writes a PNG, the test reads it), and JACK without real-time scheduling then
    // drops MIDI for a client that misses its cycle: one run in twenty lost the note-off
    // so. Each message gets a quiet moment to arrive before the screenshots.
    constexpr milliseconds ToArrive(300);
    keys_->send({0x90, 69, 100});
    QTest::qWait(int(ToArrive.count()));
    const bool lit = awaitColour(key, Blue, milliseconds(3000), shot);
    if (!lit)
      keep(shot, "wayland-key-not-lit.png");
    QVERIFY2(lit, qPrintable("A4's key did not light: it is " + colourAt(shot, key)));
    QTest::qWait(1200);
    shot = screenshot();
    if (!shot.valid(key) || shot.pixel(key) != Blue)
      keep(shot, "wayland-key-dark-while-held.png");
    QVERIFY2(shot.valid(key) && shot.pixel(key) == Blue,
             qPrintable("A4's key went dark while held: it is " + colourAt(shot, key)));
    // Its head on the upper staff turns blue too, as on X11.
    const StaffPoint head = computeStaffPositions().treble[69 - TrebleLowest];
    const QPoint headAt = windowCorner(*keyboard, scale) + QPoint(head.x, head.y) * scale;
    const int blueInHead = blueIn(shot, QRect(headAt, QSize(GlyphWidth, GlyphHeight) * scale));
    qInfo("A4's key %s while held, %d blue pixels in its head", qPrintable(colourAt(shot, key)),
          blueInHead);
    QVERIFY2(blueInHead >= 100 * scale * scale,
             qPrintable(QString("A4's head on the staff is not blue: %1 blue pixels in its box")
                            .arg(blueInHead)));
    keys_->send({0x80, 69, 0});
    const std::size_t released = recorder_->position();
    QTest::qWait(int(ToArrive.count()));
    const bool dark = awaitColour(key, White, milliseconds(3000), shot);
    // Up to a second and a half after the note-off, for its release to die away.
    const test::Stereo recorded = recorder_->take(mark, seconds(released - mark) + 1.5);
    const HeldNote heard = heldNote(recorded);
    const double after = rms(slice(recorded.left, released + frames(1.0), frames(0.5)));
    if (!dark) {
      // Whether the note-off reached the program at all, and whether the window is only
      // late: each points elsewhere.
      keep(shot, "wayland-key-still-lit.png");
      QTest::qWait(3000);
      const QImage later = screenshot();
      // Another note: whether the window shows anything new at all.
      const QPoint c4 = keyAt(*keyboard, scale, 60);
      keys_->send({0x90, 60, 100});
      QTest::qWait(1000);
      const QImage withC4 = screenshot();
      keys_->send({0x80, 60, 0});
      // And whether a second note-off for A4 is shown: then the first never arrived.
      keys_->send({0x80, 69, 0});
      QTest::qWait(1000);
      const QImage secondOff = screenshot();
      const double before = rms(slice(recorded.left, released - frames(0.2), frames(0.1)));
      const double soon = rms(slice(recorded.left, released + frames(0.3), frames(0.1)));
      QFAIL(qPrintable(
          QString("A4's key stayed lit 3 s after the note-off (%1, some seconds later %2; with "
                  "C4 played then, A4 %5 and C4 %6; after a second note-off for A4, %7); the "
                  "sound was at %8 just before the note-off, %9 0.3 s after it and %3 a second "
                  "after it; the program said: %4")
              .arg(colourAt(shot, key), colourAt(later, key))
              .arg(after)
              .arg(QString::fromUtf8(program_.readAllStandardError()).right(3000))
              .arg(colourAt(withC4, key), colourAt(withC4, c4), colourAt(secondOff, key))
              .arg(before)
              .arg(soon)));
    }
    QVERIFY2(heard.start, "the note was not heard");
    qInfo("heard %.2f Hz; level %.5f a second in, %.5f a second after the note-off", heard.pitch,
          heard.levelHeld, after);
    QVERIFY2(std::fabs(heard.pitch / 440.0 - 1) < 0.01,
             qPrintable(QString("heard %1 Hz").arg(heard.pitch)));
    // Full volume, as on X11 once the window is active: never given the focus (see
    // above), it is ready once shown.
    QVERIFY2(heard.levelHeld > HeldLevel,
             qPrintable(QString("the note is too quiet or faded while held: %1 (at least %2)")
                            .arg(heard.levelHeld)
                            .arg(HeldLevel)));
    QVERIFY2(after < heard.levelHeld / 10,
             qPrintable(QString("the note went on after its note-off, at %1").arg(after)));
    const QString said = QString::fromUtf8(program_.readAllStandardError());
    QVERIFY2(!said.contains("plays no sound"), qPrintable("the program said: " + said));
  }
};

QTEST_GUILESS_MAIN(WaylandTest)
#include "test_wayland.moc"
