#pragma once

#include <functional>

namespace sonvirel {

// Fills left and right with frames of sound. Returns false when the block is silence
// that stays silence until the output is woken: the output may then pause.
using RenderFunction = std::function<bool(float* left, float* right, int frames)>;

} // namespace sonvirel
