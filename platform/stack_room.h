#pragma once

namespace sonvirel {

// Input that arrives while a note sounds runs nested inside it, a few kilobytes of
// stack deeper each time. Past what this thread's stack can hold, a further handler
// that would nest (and pump, and paint) must not start.

// Reads where this thread's stack ends, once per thread. Reading it from /proc takes
// half a millisecond: call it at the start rather than let the first key wait for it.
void learnStackLimit();

// Whether a handler that would nest may start here. When it may not, the input is to be
// dropped, and the program says so on stderr, once per run.
bool mayNestDeeper();

} // namespace sonvirel
