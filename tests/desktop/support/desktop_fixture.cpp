#include "desktop_fixture.h"

namespace sonvirel::desktop {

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
