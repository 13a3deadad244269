#pragma once

namespace sonvirel {

// Input that arrives while a note sounds runs nested inside it, a few kilobytes of
// stack deeper each time. Past what this thread's stack can hold, a further handler
// that would nest (and pump, and paint) must not start.
bool stackHasRoomForNesting();

// Says on stderr, once per run, that input was dropped for want of stack.
void reportInputDroppedForStack();

} // namespace sonvirel
