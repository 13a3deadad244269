#pragma once

#include <QRgb>

#include <cstdint>
#include <vector>

namespace sonvirel {

// A picture as palette PNGs store it: one palette index per pixel, rows top to bottom.
// Palette entries carry their alpha; entries below 255 end up in the tRNS chunk.
struct IndexedPicture {
  int width = 0;
  int height = 0;
  std::vector<QRgb> palette;
  std::vector<std::uint8_t> indices;

  std::uint8_t at(int x, int y) const { return indices[static_cast<std::size_t>(y * width + x)]; }
};

} // namespace sonvirel
