#pragma once

#include <span>

namespace sonvirel {

// Which of a picture's drawings (at whole multiples of its resolution, in ascending order,
// 1 among them) a screen at this device pixel ratio is shown: the one drawn at that ratio,
// else the next finer one scaled down, which of all loses the fewest of its pixels, else,
// beyond the finest, the finest enlarged.
int pictureRatioFor(double deviceRatio, std::span<const int> drawnRatios);

} // namespace sonvirel
