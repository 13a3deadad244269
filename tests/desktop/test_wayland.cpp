// The real program on Wayland: a headless Weston of the test's own, the program on Qt's
// wayland platform, and Weston's screenshots to see the window. Nothing can press
// through Weston from outside, so this checks that the window comes up whole and that
// the program stays up with its sound, and ends as asked.
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <optional>

namespace {

constexpr const char* Socket = "sonvirel-test";
constexpr QRgb Black = 0xff000000u, White = 0xffffffffu, StaffGrey = 0xffb5b5b5u;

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

// The device rows of the top staff line's own grey, across it beside the clef: as many
// as the scale when the window draws at the output's scale, none when the compositor
// smoothed an enlarged window drawn at scale 1.
int staffLineRows(const QImage& shot, QPoint keyboard, int scale) {
  // The keys' top stands 301 logical pixels down the window, the keyboard 34 across;
  // the line is row 51, and column 82 crosses nothing else there.
  const QPoint corner = keyboard - QPoint(34 * scale, 301 * scale);
  const int x = corner.x() + 82 * scale;
  int rows = 0;
  for (int y = corner.y() + 46 * scale; y < corner.y() + 57 * scale; ++y)
    if (x >= 0 && y >= 0 && x < shot.width() && y < shot.height())
      rows += shot.pixel(x, y) == StaffGrey;
  return rows;
}

} // namespace

class WaylandTest : public QObject {
  Q_OBJECT

  QTemporaryDir runtime_; // Weston's socket and the screenshots
  QProcess weston_;
  QProcess program_;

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
  }

  void windowShowsOnWayland_data() {
    QTest::addColumn<int>("scale");
    QTest::newRow("scale 1") << 1;
    QTest::newRow("scale 2") << 2;
  }
  void windowShowsOnWayland() {
    QFETCH(int, scale);
    QVERIFY2(startWeston(scale), "weston did not start");
    QProcessEnvironment e = environment();
    e.insert("QT_QPA_PLATFORM", "wayland");
    e.insert("SONVIREL_SOUNDFONT", SONVIREL_TEST_SOUNDFONT);
    e.insert("LC_ALL", "C.UTF-8");
    program_.setProcessEnvironment(e);
    program_.setProcessChannelMode(QProcess::SeparateChannels);
    program_.start(SONVIREL_EXECUTABLE, {});
    QVERIFY2(program_.waitForStarted(10000), "the program did not start");

    QImage shot;
    for (int tries = 0; tries < 100 && !keyboardAt(shot, scale); ++tries) {
      QTest::qWait(100);
      shot = screenshot();
    }
    QVERIFY2(!shot.isNull(), "weston-screenshooter took no screenshot");
    const std::optional<QPoint> keyboard = keyboardAt(shot, scale);
    if (!keyboard)
      shot.save(QDir(qEnvironmentVariable("SONVIREL_DESKTOP_DIR", QDir::tempPath()))
                    .filePath("wayland-missing-window.png"));
    QVERIFY2(keyboard, "no window with the keyboard came up on Weston");
    const int lineRows = staffLineRows(shot, *keyboard, scale);
    QVERIFY2(lineRows == scale,
             qPrintable(QString("the staff line is %1 rows of its grey, not %2: the window is "
                                "not drawn at the output's scale")
                            .arg(lineRows)
                            .arg(scale)));

    QVERIFY2(program_.state() == QProcess::Running, "the program ended by itself");
    // Like the other desktop tests, through the tests' PulseAudio server.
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
};

QTEST_GUILESS_MAIN(WaylandTest)
#include "test_wayland.moc"
