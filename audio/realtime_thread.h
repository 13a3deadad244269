#pragma once

namespace sonvirel {

// Lets the calling thread run before ordinary work, as audio needs, where the system
// grants it (RLIMIT_RTPRIO, or root); otherwise it stays as it is. Returns whether it
// became real-time.
bool makeThisThreadRealtime();

} // namespace sonvirel
