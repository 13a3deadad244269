#include "running_program.h"

#include "window_layout.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QThread>
#include <QUuid>

#include <csignal>

namespace sonvirel::desktop {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// The program of this build, or of another build of the same sources in the folder
// SONVIREL_PROGRAM_FOLDER names: the ThreadSanitizer run drives its program from this
// build's tests, whose QProcess that sanitizer's runtime (clang 14) cannot start.
QString programOf(const QString& built) {
  const QString folder = qEnvironmentVariable("SONVIREL_PROGRAM_FOLDER");
  return folder.isEmpty() ? built : QDir(folder).filePath(QFileInfo(built).fileName());
}

// Where the program's standard error goes: the tests' own directory when there is one.
QString errorFileName() {
  const QString dir = qEnvironmentVariable("SONVIREL_DESKTOP_DIR", QDir::tempPath());
  return dir + "/sonvirel-" + QUuid::createUuid().toString(QUuid::Id128) + ".stderr";
}

} // namespace

RunningProgram::RunningProgram(XDisplay& x, Build build, const QStringList& arguments, double scale,
                               ScaleFrom scaleFrom)
    : x_(x), errorFile_(errorFileName()) {
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert("QT_QPA_PLATFORM", "xcb");
  // As a desktop sets it; at 1 the window is drawn pixel for pixel as it always was.
  if (scaleFrom == ScaleFrom::Environment)
    environment.insert("QT_SCALE_FACTOR", QString::number(scale));
  else
    environment.remove("QT_SCALE_FACTOR");
  environment.remove("SONVIREL_PIXEL_EXACT");
  environment.insert("SONVIREL_SOUNDFONT", Soundfont);
  environment.insert("LC_ALL", "C.UTF-8");
  process_.setProcessEnvironment(environment);
  process_.setStandardErrorFile(errorFile_);
  process_.setStandardOutputFile(QProcess::nullDevice());
  process_.setProgram(
      programOf(build == Build::Timed ? SONVIREL_TIMED_EXECUTABLE : SONVIREL_EXECUTABLE));
  process_.setArguments(arguments);
  process_.start();
  if (!process_.waitForStarted(10000))
    return;
  const WindowId window = x_.awaitMapped("Gammaro", milliseconds(20000));
  if (!window)
    return;
  x_.origin(window, originX_, originY_);
  window_ = window;
  // Mapped is not yet painted: wait for the first key of the keyboard.
  if (!awaitPixel(int((layout::Keyboard.x + 12) * scale),
                  int((layout::Keyboard.y + layout::KeyTop + 110) * scale), {255, 255, 255},
                  milliseconds(10000)))
    window_ = 0;
}

RunningProgram::~RunningProgram() {
  if (running()) {
    process_.kill();
    process_.waitForFinished(5000);
  }
  QFile::remove(errorFile_);
}

void RunningProgram::press(int x, int y, int button) {
  x_.moveTo(originX_ + x, originY_ + y);
  x_.press(button);
  x_.sync();
}

void RunningProgram::release(int button) {
  x_.release(button);
  x_.sync();
}

void RunningProgram::click(int x, int y, int button) {
  press(x, y, button);
  release(button);
}

void RunningProgram::key(const char* keysym) {
  x_.pressKey(keysym);
  x_.releaseKey(keysym);
  x_.sync();
}

void RunningProgram::holdKey(const char* keysym) {
  x_.pressKey(keysym);
  x_.sync();
}

void RunningProgram::letGoOfKey(const char* keysym) {
  x_.releaseKey(keysym);
  x_.sync();
}

Pixels RunningProgram::grab(int x, int y, int width, int height) {
  return x_.grab(window_, x, y, width, height);
}

Rgb RunningProgram::pixel(int x, int y) {
  const Pixels one = grab(x, y, 1, 1);
  return one.rgb.empty() ? Rgb{} : one.rgb[0];
}

bool RunningProgram::awaitPixel(int x, int y, Rgb colour, milliseconds timeout) {
  const auto deadline = Clock::now() + timeout;
  for (;;) {
    if (x_.grab(window_, x, y, 1, 1).rgb == std::vector<Rgb>{colour})
      return true;
    if (Clock::now() > deadline)
      return false;
    QThread::msleep(5);
  }
}

void RunningProgram::sendSignal(int signal) {
  if (running())
    ::kill(pid_t(process_.processId()), signal);
}

std::optional<int> RunningProgram::awaitExit(milliseconds timeout) {
  if (running() && !process_.waitForFinished(int(timeout.count())))
    return std::nullopt;
  if (process_.exitStatus() == QProcess::CrashExit)
    return -process_.exitCode(); // QProcess gives the signal as the code
  return process_.exitCode();
}

QString RunningProgram::errorOutput() const {
  QFile file(errorFile_);
  if (!file.open(QIODevice::ReadOnly))
    return {};
  return QString::fromUtf8(file.readAll());
}

std::vector<std::chrono::steady_clock::time_point> RunningProgram::noteOnTimes() const {
  static const QRegularExpression line("note-on \\d+ reached the synthesizer at (\\d+) ns");
  std::vector<std::chrono::steady_clock::time_point> times;
  for (auto match = line.globalMatch(errorOutput()); match.hasNext();) {
    const auto ns = std::chrono::nanoseconds(match.next().captured(1).toLongLong());
    times.emplace_back(std::chrono::duration_cast<std::chrono::steady_clock::duration>(ns));
  }
  return times;
}

} // namespace sonvirel::desktop
