#include "window/toolkit/picture_ratio.h"

#include <cmath>

namespace sonvirel {

int pictureRatioFor(double deviceRatio, std::span<const int> drawnRatios) {
  if (drawnRatios.empty())
    return 1;
  // The ratio Qt reports for a scale of 3 may come out a rounding error away from it.
  constexpr double nearEnough = 1e-6;
  for (const int ratio : drawnRatios)
    if (ratio + nearEnough >= deviceRatio)
      return ratio;
  return drawnRatios.back();
}

} // namespace sonvirel
