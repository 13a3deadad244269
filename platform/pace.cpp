#include "platform/pace.h"

#include "platform/waits.h"

namespace sonvirel {

Pace::Pace(Waits& waits) : waits_(waits), originMs_(waits.nowMs()) {}

std::int64_t Pace::dueAt(std::int64_t atMs) {
  const std::int64_t heldUp = waits_.nowMs() - (originMs_ + lastMs_);
  if (heldUp > HeldUpMs)
    originMs_ += heldUp;
  if (atMs > lastMs_)
    lastMs_ = atMs;
  return originMs_ + lastMs_;
}

void Pace::waitUntil(std::int64_t atMs) { waits_.waitUntil(dueAt(atMs)); }

} // namespace sonvirel
