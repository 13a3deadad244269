#include "platform/termination_signals.h"

#include <QSocketNotifier>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <poll.h>
#include <thread>
#include <unistd.h>

namespace sonvirel {
namespace {

constexpr int Signals[] = {SIGTERM, SIGINT, SIGHUP};

std::atomic<bool> signalled{false};
int pipeEnds[2] = {-1, -1};

extern "C" void onTerminationSignal(int) {
  // Only what is safe in a signal handler: a lock-free flag and a write.
  const int saved = errno;
  signalled.store(true);
  const char byte = 1;
  [[maybe_unused]] const ssize_t written = ::write(pipeEnds[1], &byte, 1);
  errno = saved;
}

} // namespace

bool terminationSignalled() { return signalled.load(); }

void sleepUnlessSignalled(int ms) {
  sleepUnlessSignalledUntil(std::chrono::steady_clock::now() + std::chrono::milliseconds(ms));
}

void sleepUnlessSignalledUntil(std::chrono::steady_clock::time_point end) {
  using Clock = std::chrono::steady_clock;
  // To the nanosecond, and round again until the end has passed: a wait cut to whole
  // milliseconds ended up to one early, and a melody of many waits ran fast.
  while (!signalled.load()) {
    const auto left = end - Clock::now();
    if (left <= Clock::duration::zero())
      return;
    if (pipeEnds[0] < 0) {
      std::this_thread::sleep_for(left);
      continue;
    }
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(left);
    const timespec timeout{static_cast<time_t>(seconds.count()),
                           static_cast<long>(std::chrono::nanoseconds(left - seconds).count())};
    // The pipe becomes readable when a signal arrives; other interruptions go round.
    pollfd watched{pipeEnds[0], POLLIN, 0};
    ::ppoll(&watched, 1, &timeout, nullptr);
  }
}

TerminationSignals::TerminationSignals(std::function<void()> onSignal)
    : onSignal_(std::move(onSignal)) {
  if (::pipe2(pipeEnds, O_CLOEXEC | O_NONBLOCK) != 0) {
    // The signals then end the program the usual way.
    std::perror("sonvirel: termination signals keep their default action");
    return;
  }
  notifier_ = new QSocketNotifier(pipeEnds[0], QSocketNotifier::Read, this);
  connect(notifier_, &QSocketNotifier::activated, this, &TerminationSignals::received);
  struct sigaction action {};
  action.sa_handler = onTerminationSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (int s : Signals)
    sigaction(s, &action, nullptr);
}

TerminationSignals::~TerminationSignals() {
  if (!notifier_)
    return;
  for (int s : Signals)
    std::signal(s, SIG_DFL);
  delete notifier_;
  ::close(pipeEnds[0]);
  ::close(pipeEnds[1]);
  pipeEnds[0] = pipeEnds[1] = -1;
}

void TerminationSignals::received() {
  char bytes[16];
  while (::read(pipeEnds[0], bytes, sizeof bytes) > 0) {
  }
  if (onSignal_)
    onSignal_();
}

} // namespace sonvirel
