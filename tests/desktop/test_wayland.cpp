// The real program on Wayland: a headless Weston of the test's own, the program on Qt's
// wayland platform, and Weston's screenshots to see the window. Nothing can press
// through Weston from outside, so this checks that the window comes up whole and that
// the program stays up with its sound, and ends as asked.
#include <QDir>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

namespace {

constexpr const char* Socket = "sonvirel-test";
constexpr QRgb Black = 0xff000000u, White = 0xffffffffu;

// Where the keyboard's 37 outlines stand, 24 pixels apart with white between, in a
// screenshot; false when no row shows them.
bool keyboardShows(const QImage& shot) {
  const QImage image = shot.convertToFormat(QImage::Format_RGB32);
  for (int y = 0; y < image.height(); ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x + 24 * 36 < image.width(); ++x) {
      bool keys = true;
      for (int k = 0; k <= 36 && keys; ++k)
        keys = row[x + 24 * k] == Black && (k == 36 || row[x + 24 * k + 12] == White);
      if (keys)
        return true;
    }
  }
  return false;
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

private slots:
  void initTestCase() {
    if (QStandardPaths::findExecutable("weston").isEmpty())
      QSKIP("no weston (scripts/install-deps.sh display)");
    QVERIFY(runtime_.isValid());
    weston_.setProcessEnvironment(environment());
    weston_.setStandardOutputFile(runtime_.filePath("weston.log"));
    weston_.setStandardErrorFile(runtime_.filePath("weston.log"));
    // Pixman draws the output in memory, so screenshots work with no GPU; --debug lets
    // the screenshooter in.
    weston_.start("weston", {"--backend=headless-backend.so", "--use-pixman", "--debug",
                             "--width=1280", "--height=800", QString("--socket=") + Socket});
    QVERIFY2(weston_.waitForStarted(10000), "weston did not start");
    QTRY_VERIFY2_WITH_TIMEOUT(QFile::exists(runtime_.filePath(Socket)), "weston made no socket",
                              10000);
  }

  void cleanupTestCase() {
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

  void windowShowsOnWayland() {
    QProcessEnvironment e = environment();
    e.insert("QT_QPA_PLATFORM", "wayland");
    e.insert("SONVIREL_SOUNDFONT", SONVIREL_TEST_SOUNDFONT);
    e.insert("LC_ALL", "C.UTF-8");
    program_.setProcessEnvironment(e);
    program_.setProcessChannelMode(QProcess::SeparateChannels);
    program_.start(SONVIREL_EXECUTABLE, {});
    QVERIFY2(program_.waitForStarted(10000), "the program did not start");

    QImage shot;
    for (int tries = 0; tries < 100 && !keyboardShows(shot); ++tries) {
      QTest::qWait(100);
      shot = screenshot();
    }
    QVERIFY2(!shot.isNull(), "weston-screenshooter took no screenshot");
    if (!keyboardShows(shot))
      shot.save(QDir(qEnvironmentVariable("SONVIREL_DESKTOP_DIR", QDir::tempPath()))
                    .filePath("wayland-missing-window.png"));
    QVERIFY2(keyboardShows(shot), "no window with the keyboard came up on Weston");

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
