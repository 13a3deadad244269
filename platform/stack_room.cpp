#include "platform/stack_room.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <pthread.h>

namespace sonvirel {
namespace {

// What one more nested handler may need below the point where it is admitted: its
// own frames (1 KB offscreen to 4 KB on X11 for a key press) and the repaint in its
// message pump. A pile of presses on a 1 MB stack crashed with 24 KB kept free and
// ran with 48 KB (64 KB under sanitizers); four times that leaves room for what the
// test cannot reach, such as an error box at the deepest point. An 8 MB stack still
// takes about two thousand nested presses.
constexpr std::size_t ReserveBytes = 256 * 1024;

// The lowest address of this thread's stack; null when the system does not say.
const char* stackLimit() {
  thread_local const char* limit = [] {
    pthread_attr_t attr;
    if (pthread_getattr_np(pthread_self(), &attr) != 0)
      return static_cast<const char*>(nullptr);
    void* low = nullptr;
    std::size_t size = 0;
    const bool known = pthread_attr_getstack(&attr, &low, &size) == 0;
    pthread_attr_destroy(&attr);
    return known ? static_cast<const char*>(low) : nullptr;
  }();
  return limit;
}

bool roomBelow(const char* here) {
  const char* limit = stackLimit();
  return !limit || (here > limit && static_cast<std::size_t>(here - limit) > ReserveBytes);
}

void reportDropOnce() {
  static bool reported = false;
  if (reported)
    return;
  reported = true;
  std::fprintf(stderr, "Sonvirel ignores input that arrives while hundreds of earlier presses "
                       "still wait for their notes to end.\n");
}

} // namespace

void learnStackLimit() { (void)stackLimit(); }

bool mayNestDeeper() {
  if (roomBelow(static_cast<const char*>(__builtin_frame_address(0))))
    return true;
  reportDropOnce();
  return false;
}

} // namespace sonvirel
