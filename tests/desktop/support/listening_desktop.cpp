#include "listening_desktop.h"

#include "sound_checks.h"

namespace sonvirel::desktop {

void ListeningDesktop::awaitQuiet() {
  for (int block = 0; block < 30; ++block) {
    if (loudest(recorder_->take(recorder_->position(), 0.1)) < Silence)
      return;
  }
}

void ListeningDesktop::closeAll() {
  if (program_ && program_->running()) {
    program_->key("Escape");
    program_->awaitExit(std::chrono::milliseconds(5000));
  }
  program_.reset();
  recorder_.reset();
}

} // namespace sonvirel::desktop
