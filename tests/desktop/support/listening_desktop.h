#pragma once

#include "running_program.h"
#include "sink_recorder.h"
#include "window_layout.h"
#include "x_display.h"

#include <memory>

namespace sonvirel::desktop {

// What the desktop tests that listen share: the X display, the recording of the sink
// and the running program, with the steps every one of them takes.
class ListeningDesktop {
protected:
  std::unique_ptr<XDisplay> x_;
  std::unique_ptr<SinkRecorder> recorder_;
  std::unique_ptr<RunningProgram> program_;

  RunningProgram& program() { return *program_; }
  void click(const layout::Rect& r) { program().click(r.centreX(), r.centreY()); }
  // Waits (up to 3 s) for the last sound's tail to die away, so that it cannot pass for
  // the next.
  void awaitQuiet();
  // Esc, as a user ends it, then the recording.
  void closeAll();
};

} // namespace sonvirel::desktop
