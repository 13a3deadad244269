#pragma once

#include <chrono>
#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>

namespace sonvirel::bench {

// Waits for a program that leads its own process group to end, asking less nicely the
// longer it takes: SIGTERM to the group after terminateAfter, SIGKILL after killAfter.
// Returns its exit status, or 128 plus the signal that ended it; usage, where given,
// gets what the child used (its peak resident memory, say).
inline int reapChild(pid_t child, std::chrono::milliseconds terminateAfter,
                     std::chrono::milliseconds killAfter, rusage* usage = nullptr) {
  using Clock = std::chrono::steady_clock;
  const auto start = Clock::now();
  int signalSent = 0;
  int status = 0;
  rusage used{};
  while (wait4(child, &status, WNOHANG, &used) != child) {
    const auto waited = Clock::now() - start;
    if (signalSent == 0 && waited > terminateAfter) {
      kill(-child, SIGTERM);
      signalSent = SIGTERM;
    } else if (signalSent == SIGTERM && waited > killAfter) {
      kill(-child, SIGKILL);
      signalSent = SIGKILL;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  if (usage)
    *usage = used;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

} // namespace sonvirel::bench
