#pragma once

#include "x_display.h"

#include <QProcess>
#include <QString>
#include <QStringList>

#include <chrono>
#include <optional>
#include <vector>

namespace sonvirel::desktop {

// The real sonvirel executable, started as a user would start it, on the tests' X
// server and PulseAudio server, with the soundfont pinned so that what is heard does not
// depend on the machine's default. It is driven and watched only through the X server.
class RunningProgram {
public:
  static constexpr const char* Soundfont = SONVIREL_TEST_SOUNDFONT;

  enum class Build {
    AsUsed, // sonvirel itself
    Timed,  // sonvirel_timed: also says on standard error when each note-on reached the
            // synthesizer, by the steady clock
  };

  // Where the scale comes from, as a desktop sets it.
  enum class ScaleFrom {
    Environment, // QT_SCALE_FACTOR
    XResources,  // the X server's Xft.dpi, set by the caller; QT_SCALE_FACTOR stays unset
  };

  // Starts the program with the arguments at this scale and waits until its window
  // "Gammaro" shows the keyboard.
  explicit RunningProgram(XDisplay& x, Build build = Build::AsUsed,
                          const QStringList& arguments = {}, double scale = 1,
                          ScaleFrom scaleFrom = ScaleFrom::Environment);
  ~RunningProgram(); // kills it if it still runs
  RunningProgram(const RunningProgram&) = delete;
  RunningProgram& operator=(const RunningProgram&) = delete;

  // Whether the window came up; the rest needs it.
  bool shown() const { return window_ != 0; }
  WindowId window() const { return window_; }

  // Mouse and keys, at points of the window's client area, in screen pixels (logical
  // pixels times the scale).
  void click(int x, int y, int button = 1);
  void press(int x, int y, int button = 1);
  void release(int button = 1);
  void key(const char* keysym);
  // A key held down, and let go of.
  void holdKey(const char* keysym);
  void letGoOfKey(const char* keysym);
  // What the screen shows, in client-area coordinates.
  Pixels grab(int x, int y, int width, int height);
  Rgb pixel(int x, int y);
  // Polls the screen until the pixel has the colour; false at the timeout.
  bool awaitPixel(int x, int y, Rgb colour, std::chrono::milliseconds timeout);

  void sendSignal(int signal);
  // The exit code, or minus the signal that ended it; nothing while it runs on.
  std::optional<int> awaitExit(std::chrono::milliseconds timeout);
  bool running() const { return process_.state() != QProcess::NotRunning; }
  // Everything it said on standard error so far.
  QString errorOutput() const;
  // The Timed build's probe: when each note-on reached the synthesizer, in order.
  std::vector<std::chrono::steady_clock::time_point> noteOnTimes() const;

private:
  XDisplay& x_;
  QProcess process_;
  QString errorFile_;
  WindowId window_ = 0;
  int originX_ = 0, originY_ = 0;
};

} // namespace sonvirel::desktop
