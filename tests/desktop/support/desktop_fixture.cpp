#include "desktop_fixture.h"

namespace sonvirel::desktop {

QString DesktopFixture::startWithServers(const QStringList& arguments) {
  x_ = XDisplay::open();
  if (!x_)
    return "needs an X display with XTest (run under testing/with_servers.sh)";
  recorder_ = std::make_unique<SinkRecorder>();
  program_ = std::make_unique<RunningProgram>(*x_, RunningProgram::Build::AsUsed, arguments);
  if (!program_->shown())
    return "the window \"Gammaro\" did not come up with its keyboard; it said: " +
           program_->errorOutput();
  return {};
}

void DesktopFixture::awaitQuiet() { desktop::awaitQuiet(*recorder_, std::chrono::seconds(3)); }

bool DesktopFixture::pressKeyAndSee(int note, Rgb sounding) {
  int x = 0, y = 0;
  layout::keyPoint(note, x, y);
  program().click(x, y);
  return program().awaitPixel(x, y, sounding, std::chrono::milliseconds(1500));
}

void DesktopFixture::closeAll() {
  if (program_ && program_->running()) {
    program_->key("Escape");
    program_->awaitExit(std::chrono::milliseconds(5000));
  }
  program_.reset();
  recorder_.reset();
}

} // namespace sonvirel::desktop
