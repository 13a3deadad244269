#pragma once

#include "running_program.h"
#include "screen_checks.h"
#include "sink_recorder.h"
#include "window_layout.h"
#include "x_display.h"

#include <QString>
#include <QStringList>

#include <memory>

namespace sonvirel::desktop {

// What the desktop suites share: the X display, the recording of the sink (for those
// that listen) and the running program, with the steps every one of them takes.
class DesktopFixture {
protected:
  std::unique_ptr<XDisplay> x_;
  std::unique_ptr<SinkRecorder> recorder_;
  std::unique_ptr<RunningProgram> program_;

  RunningProgram& program() { return *program_; }
  // Opens the display and the sink's recording, then starts the program with the
  // arguments. Empty when all came up, else why not.
  QString startWithServers(const QStringList& arguments = {});
  void click(const layout::Rect& r) { program().click(r.centreX(), r.centreY()); }
  // Clicks the key and waits until it shows the colour of a sounding key.
  bool pressKeyAndSee(int note, Rgb sounding);
  // Waits (up to 3 s) for the last sound's tail to die away, so that it cannot pass for
  // the next.
  void awaitQuiet();
  // Esc, as a user ends it, then the recording.
  void closeAll();
};

} // namespace sonvirel::desktop
