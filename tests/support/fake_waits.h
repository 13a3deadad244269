#pragma once

#include "platform/waits.h"
#include "support/call_log.h"

#include <functional>
#include <map>

namespace sonvirel::test {

// Waits that take no time: each one is logged as "sleep N". A test can schedule work
// to happen during the n-th wait (counted from 1), such as posting a mouse press that
// the next message pump then delivers, as input made during a real wait would be.
// Waiting for input is logged as "await N" ("await" with no limit); its clock moves by
// the sleeps and the awaits, each await the whole N unless input is scheduled for it.
class FakeWaits final : public Waits {
public:
  explicit FakeWaits(CallLog& log) : log_(log) {}

  void pumpMessages() override;
  void awaitInput(int ms) override;
  std::int64_t nowMs() override { return nowMs_; }

  void duringWait(int n, std::function<void()> action) { scheduled_[n] = std::move(action); }
  int waitCount() const { return waits_; }
  // Input made afterMs into the n-th await (counted from 1): the clock stands there,
  // the action runs, then whatever it posted.
  void duringAwait(int n, int afterMs, std::function<void()> action) {
    scheduledInput_[n] = {afterMs, std::move(action)};
  }
  // Input made when the clock reaches atMs, during the await that spans that moment
  // (before any input scheduled by count): for what keeps time, not waits.
  void inputAt(std::int64_t atMs, std::function<void()> action) {
    inputAt_.emplace(atMs, std::move(action));
  }
  // An await with no limit and no input scheduled would wait forever: it throws.

  bool logPumps = false; // adds "pump" entries to the log when set

protected:
  void sleep(int ms) override;

private:
  CallLog& log_;
  int waits_ = 0;
  int awaits_ = 0;
  std::int64_t nowMs_ = 0;
  std::map<int, std::function<void()>> scheduled_;
  std::map<int, std::pair<int, std::function<void()>>> scheduledInput_;
  std::multimap<std::int64_t, std::function<void()>> inputAt_;
};

} // namespace sonvirel::test
