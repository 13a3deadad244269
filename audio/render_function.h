#pragma once

#include <cstdint>
#include <functional>

namespace sonvirel {

// Fills left and right with frames of sound. An event made at eventsAtNs on the steady
// clock sounds at the block's first frame, one made later that much later (BlockClock).
// Returns false when the block is silence that stays silence until the output is woken:
// the output may then pause.
using RenderFunction =
    std::function<bool(float* left, float* right, int frames, std::int64_t eventsAtNs)>;

} // namespace sonvirel
