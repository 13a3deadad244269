#include "colour_reduction.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <map>

namespace sonvirel {

void quantiseSmoothedGreys(QImage& image, const QList<QRgb>& exact) {
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const QRgb c = image.pixel(x, y);
      if (exact.contains(c) || qRed(c) != qGreen(c) || qGreen(c) != qBlue(c))
        continue;
      const int level = std::min(240, (qRed(c) + 8) / 16 * 16);
      image.setPixel(x, y, qRgb(level, level, level));
    }
  }
}

std::optional<IndexedPicture> indexExactly(const QImage& image) {
  IndexedPicture picture;
  picture.width = image.width();
  picture.height = image.height();
  std::map<QRgb, std::uint8_t> indexOf;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const QRgb c = image.pixel(x, y);
      auto found = indexOf.find(c);
      if (found == indexOf.end()) {
        if (picture.palette.size() == 256)
          return std::nullopt;
        found = indexOf.emplace(c, static_cast<std::uint8_t>(picture.palette.size())).first;
        picture.palette.push_back(c);
      }
      picture.indices.push_back(found->second);
    }
  }
  return picture;
}

namespace {

using Rgba = std::array<int, 4>; // premultiplied

struct Colour {
  Rgba value;
  long count;
};

Rgba premultipliedOf(QRgb c) {
  const QRgb p = qPremultiply(c);
  return {qRed(p), qGreen(p), qBlue(p), qAlpha(p)};
}

struct Box {
  std::vector<Colour> colours;

  int widestChannel(int& range) const {
    int best = 0;
    range = -1;
    for (int ch = 0; ch < 4; ++ch) {
      const auto [lo, hi] = std::minmax_element(
          colours.begin(), colours.end(),
          [ch](const Colour& a, const Colour& b) { return a.value[ch] < b.value[ch]; });
      if (hi->value[ch] - lo->value[ch] > range) {
        range = hi->value[ch] - lo->value[ch];
        best = ch;
      }
    }
    return best;
  }

  QRgb mean() const {
    std::array<double, 4> sum{};
    double total = 0;
    for (const Colour& c : colours) {
      for (int ch = 0; ch < 4; ++ch)
        sum[ch] += double(c.value[ch]) * double(c.count);
      total += double(c.count);
    }
    auto channel = [&](int ch) { return int(sum[ch] / total + 0.5); };
    return qUnpremultiply(qRgba(channel(0), channel(1), channel(2), channel(3)));
  }
};

int distance(const Rgba& a, const Rgba& b) {
  int d = 0;
  for (int ch = 0; ch < 4; ++ch)
    d += (a[ch] - b[ch]) * (a[ch] - b[ch]);
  return d;
}

} // namespace

IndexedPicture medianCut(const QImage& image, int maxColours) {
  const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
  std::map<QRgb, long> counts;
  for (int y = 0; y < argb.height(); ++y)
    for (int x = 0; x < argb.width(); ++x) {
      const QRgb c = argb.pixel(x, y);
      ++counts[qAlpha(c) == 0 ? qRgba(0, 0, 0, 0) : c];
    }

  std::vector<QRgb> palette{qRgba(0, 0, 0, 0)};
  std::vector<Box> boxes(1);
  for (const auto& [c, n] : counts)
    if (qAlpha(c) != 0)
      boxes[0].colours.push_back({premultipliedOf(c), n});
  if (boxes[0].colours.empty())
    boxes.clear();

  // Split the box with the widest channel at its weighted median until the palette is full.
  while (static_cast<int>(boxes.size()) + 1 < maxColours) {
    int widest = -1;
    int widestRange = 0;
    int channel = 0;
    for (std::size_t i = 0; i < boxes.size(); ++i) {
      int range = 0;
      const int ch = boxes[i].widestChannel(range);
      if (range > widestRange) {
        widestRange = range;
        widest = static_cast<int>(i);
        channel = ch;
      }
    }
    if (widest < 0)
      break;
    std::vector<Colour>& colours = boxes[widest].colours;
    std::sort(colours.begin(), colours.end(), [channel](const Colour& a, const Colour& b) {
      return a.value[channel] != b.value[channel] ? a.value[channel] < b.value[channel]
                                                  : a.value < b.value;
    });
    long total = 0;
    for (const Colour& c : colours)
      total += c.count;
    long running = 0;
    std::size_t cut = 1;
    for (; cut < colours.size(); ++cut) {
      running += colours[cut - 1].count;
      if (running * 2 >= total)
        break;
    }
    cut = std::min(cut, colours.size() - 1);
    Box upper{std::vector<Colour>(colours.begin() + static_cast<long>(cut), colours.end())};
    colours.resize(cut);
    boxes.push_back(std::move(upper));
  }
  for (const Box& box : boxes)
    palette.push_back(box.mean());

  std::vector<Rgba> entries;
  for (QRgb c : palette)
    entries.push_back(premultipliedOf(c));
  IndexedPicture picture;
  picture.width = argb.width();
  picture.height = argb.height();
  picture.palette = palette;
  std::map<QRgb, std::uint8_t> nearest;
  for (int y = 0; y < argb.height(); ++y)
    for (int x = 0; x < argb.width(); ++x) {
      QRgb c = argb.pixel(x, y);
      if (qAlpha(c) == 0)
        c = qRgba(0, 0, 0, 0);
      auto found = nearest.find(c);
      if (found == nearest.end()) {
        const Rgba v = premultipliedOf(c);
        std::size_t best = 0;
        for (std::size_t i = 1; i < entries.size(); ++i)
          if (distance(v, entries[i]) < distance(v, entries[best]))
            best = i;
        found = nearest.emplace(c, static_cast<std::uint8_t>(best)).first;
      }
      picture.indices.push_back(found->second);
    }
  return picture;
}

} // namespace sonvirel
