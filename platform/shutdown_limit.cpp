#include "platform/shutdown_limit.h"

#include <cstdio>
#include <cstdlib>

namespace sonvirel {

int ShutdownLimit::arm(int status) {
  try {
    watch_ = std::thread([this, status] {
      std::unique_lock lock(mutex_);
      if (ended_.wait_for(lock, Limit, [this] { return done_; }))
        return;
      std::fflush(stdout);
      std::fflush(stderr);
      std::_Exit(status);
    });
  } catch (...) {
    // No thread to spare: the end goes unwatched.
  }
  return status;
}

ShutdownLimit::~ShutdownLimit() {
  {
    std::lock_guard lock(mutex_);
    done_ = true;
  }
  ended_.notify_all();
  if (watch_.joinable())
    watch_.join();
}

} // namespace sonvirel
