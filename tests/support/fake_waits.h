#pragma once

#include "platform/waits.h"
#include "support/call_log.h"

#include <functional>
#include <map>

namespace sonvirel::test {

// Waits that take no time: each one is logged as "sleep N". A test can schedule work
// to happen during the n-th wait (counted from 1), such as posting a mouse press that
// the next message pump then delivers, as input made during a real wait would be.
class FakeWaits final : public Waits {
public:
  explicit FakeWaits(CallLog& log) : log_(log) {}

  void pumpMessages() override;

  void duringWait(int n, std::function<void()> action) { scheduled_[n] = std::move(action); }
  int waitCount() const { return waits_; }

  bool logPumps = false; // adds "pump" entries to the log when set

protected:
  void sleep(int ms) override;

private:
  CallLog& log_;
  int waits_ = 0;
  std::map<int, std::function<void()>> scheduled_;
};

} // namespace sonvirel::test
