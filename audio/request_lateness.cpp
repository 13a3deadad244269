#include "audio/request_lateness.h"

#include <algorithm>

namespace sonvirel {

void RequestLateness::restart() {
  lastRequestMs_ = -1;
  filling_ = true;
}

std::optional<double> RequestLateness::answered(double askedMs, double requestedMs,
                                                double answeredMs) {
  std::optional<double> late;
  if (lastRequestMs_ >= 0)
    late = std::max(0.0, answeredMs - lastFromMs_ - lastRequestMs_);
  lastFromMs_ = filling_ ? answeredMs : askedMs;
  lastAnsweredMs_ = answeredMs;
  lastRequestMs_ = requestedMs;
  filling_ = false;
  return late;
}

void RequestLateness::ranDry() { lastFromMs_ = lastAnsweredMs_; }

void RequestLateness::startedPlaying(double atMs) { lastFromMs_ = std::max(lastFromMs_, atMs); }

} // namespace sonvirel
