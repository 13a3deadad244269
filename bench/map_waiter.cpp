// Starts a program and reports how long its window of a given name took to be mapped;
// then asks the window to close, as a window manager's close button does, and waits for
// the program to end. Output, one line:
//   mapped <milliseconds from just before the start> exit <the program's exit status>
//     peak_kb <the program's peak resident memory>
//   timeout <seconds waited>               (no such window appeared)
//
//   map_waiter [--timeout S] [--stay MS] NAME -- PROGRAM [ARGS...]
//
// --stay leaves the program running that long after the map before asking it to close,
// so that the peak memory counts what it loads once its window is up.
#include "child_reaper.h"
#include "x_display.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

// A program asked to close gets this long before it is told, and then made, to end.
constexpr std::chrono::milliseconds ReapTerminatesAfter{10000};
constexpr std::chrono::milliseconds ReapKillsAfter{15000};

} // namespace

int main(int argc, char** argv) {
  int timeout = 30;
  int stayMs = 0;
  int arg = 1;
  for (; arg + 1 < argc; arg += 2) {
    if (!std::strcmp(argv[arg], "--timeout"))
      timeout = std::atoi(argv[arg + 1]);
    else if (!std::strcmp(argv[arg], "--stay"))
      stayMs = std::atoi(argv[arg + 1]);
    else
      break;
  }
  if (argc - arg < 3 || std::strcmp(argv[arg + 1], "--")) {
    std::fprintf(stderr, "usage: %s [--timeout S] [--stay MS] NAME -- PROGRAM [ARGS...]\n",
                 argv[0]);
    return 2;
  }
  const std::string name = argv[arg];
  char** command = argv + arg + 2;

  // Listening before the program starts: no map can slip past.
  const auto display = sonvirel::desktop::XDisplay::open();
  if (!display) {
    std::fprintf(stderr, "map_waiter: cannot open the X display (or it lacks XTest)\n");
    return 2;
  }

  const auto start = Clock::now();
  const pid_t child = fork();
  if (child == 0) {
    setpgid(0, 0); // its own group, so that a stuck program goes with its wrapper
    execvp(command[0], command);
    std::perror("map_waiter: exec");
    _exit(127);
  }
  if (child < 0) {
    std::perror("map_waiter: fork");
    return 2;
  }
  const auto window = display->awaitMapped(name, std::chrono::seconds(timeout));
  const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  if (!window) {
    kill(-child, SIGTERM);
    sonvirel::bench::reapChild(child, ReapTerminatesAfter, ReapKillsAfter);
    std::printf("timeout %d\n", timeout);
    return 1;
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(std::max(stayMs, 0)));
  display->askToClose(window);
  // The peak memory from here rather than from a wrapper such as time(1), whose own
  // start would count in the time to the map.
  rusage usage{};
  const int status = sonvirel::bench::reapChild(child, ReapTerminatesAfter, ReapKillsAfter, &usage);
  std::printf("mapped %.1f exit %d peak_kb %ld\n", ms, status, usage.ru_maxrss);
  return 0;
}
