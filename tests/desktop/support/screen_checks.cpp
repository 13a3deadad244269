#include "screen_checks.h"

#include <algorithm>

namespace sonvirel::desktop {

bool isInk(Rgb pixel) { return pixel.r < 110 && pixel.g < 110 && pixel.b < 110; }

std::vector<bool> inkMask(const Pixels& pixels) {
  std::vector<bool> mask(pixels.rgb.size());
  std::transform(pixels.rgb.begin(), pixels.rgb.end(), mask.begin(), isInk);
  return mask;
}

std::vector<int> inkRuns(const Pixels& pixels) {
  std::vector<int> runs;
  int run = 0;
  for (int x = 0; x < pixels.width; ++x) {
    bool ink = false;
    for (int y = 0; y < pixels.height && !ink; ++y)
      ink = isInk(pixels.at(x, y));
    if (ink) {
      ++run;
    } else if (run > 0) {
      runs.push_back(run);
      run = 0;
    }
  }
  if (run > 0)
    runs.push_back(run);
  return runs;
}

bool sameText(const std::vector<bool>& a, const std::vector<bool>& b) {
  if (a.size() != b.size())
    return false;
  int differing = 0;
  for (std::size_t i = 0; i < a.size(); ++i)
    differing += a[i] != b[i];
  return differing <= 4;
}

int countColour(const Pixels& pixels, Rgb colour) {
  return int(std::count(pixels.rgb.begin(), pixels.rgb.end(), colour));
}

int countInk(const Pixels& pixels) {
  return int(std::count_if(pixels.rgb.begin(), pixels.rgb.end(), isInk));
}

} // namespace sonvirel::desktop
