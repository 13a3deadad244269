#pragma once

#include <filesystem>
#include <optional>

namespace sonvirel {

// Where this machine's settled audio queue is kept between runs:
// $XDG_STATE_HOME/sonvirel/audio-queue ($XDG_STATE_HOME defaulting to ~/.local/state).
// Empty when neither gives an absolute directory.
std::filesystem::path queueStatePath();

// The queue kept in path, in milliseconds: one integer on one line. Nothing when the
// file is missing, unreadable, not such a line, or holds no plausible queue.
std::optional<int> readKeptQueueMs(const std::filesystem::path& path);
// Replaces what path holds (through a file beside it, renamed over it, so that a
// reader never sees half a line); creates its directory. False when it could not.
bool keepQueueMs(const std::filesystem::path& path, int queueMs);

} // namespace sonvirel
