#include "desktop_fixture.h"

#include "sound_checks.h"

namespace sonvirel::desktop {

void DesktopFixture::awaitQuiet() {
  for (int block = 0; block < 30; ++block) {
    if (loudest(recorder_->take(recorder_->position(), 0.1)) < Silence)
      return;
  }
}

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
