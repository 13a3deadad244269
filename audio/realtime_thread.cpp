#include "audio/realtime_thread.h"

#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>

namespace sonvirel {
namespace {

// FluidSynth's own choice for its audio threads; below JACK's and PulseAudio's servers.
constexpr int WantedPriority = 60;

} // namespace

bool makeThisThreadRealtime() {
  int priority = WantedPriority;
  rlimit limit{};
  // Without privileges the limit says how high we may go; root may go anywhere.
  if (getrlimit(RLIMIT_RTPRIO, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY && geteuid() != 0)
    priority = std::min<int>(priority, static_cast<int>(limit.rlim_cur));
  if (priority <= 0)
    return false;
  // Reset on fork: a child we start must not inherit a real-time thread.
  sched_param param{};
  param.sched_priority = priority;
  return pthread_setschedparam(pthread_self(), SCHED_FIFO | SCHED_RESET_ON_FORK, &param) == 0;
}

} // namespace sonvirel
