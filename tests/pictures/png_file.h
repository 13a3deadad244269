#pragma once

#include <QFile>
#include <QImage>
#include <QList>
#include <QRgb>
#include <QString>

#include <optional>

namespace sonvirel {

// What a PNG file says about itself before its pixels: QImage hides the bit depth and may pad
// or drop palette entries, so the chunks are read directly.
struct PngLayout {
  int width = 0;
  int height = 0;
  int bitDepth = 0;
  int colourType = 0; // 3: palette
  QList<QRgb> palette;
  bool hasTransparency = false;
};

inline QString picturePath(const char* file) {
  return QStringLiteral(SONVIREL_PICTURES_DIR "/") + QString::fromLatin1(file);
}

inline std::optional<PngLayout> readPngLayout(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    return std::nullopt;
  const QByteArray bytes = file.readAll();
  if (!bytes.startsWith(QByteArray("\x89PNG\r\n\x1a\n", 8)))
    return std::nullopt;
  auto byteAt = [&](qsizetype i) { return static_cast<unsigned char>(bytes[i]); };
  auto word = [&](qsizetype i) {
    return int(byteAt(i)) << 24 | int(byteAt(i + 1)) << 16 | int(byteAt(i + 2)) << 8 |
           int(byteAt(i + 3));
  };
  PngLayout layout;
  qsizetype at = 8;
  while (at + 8 <= bytes.size()) {
    const int length = word(at);
    const QByteArray type = bytes.mid(at + 4, 4);
    const qsizetype data = at + 8;
    if (data + length > bytes.size())
      return std::nullopt;
    if (type == "IHDR") {
      layout.width = word(data);
      layout.height = word(data + 4);
      layout.bitDepth = byteAt(data + 8);
      layout.colourType = byteAt(data + 9);
    } else if (type == "PLTE") {
      for (qsizetype i = data; i + 2 < data + length; i += 3)
        layout.palette.append(qRgb(byteAt(i), byteAt(i + 1), byteAt(i + 2)));
    } else if (type == "tRNS") {
      layout.hasTransparency = true;
    } else if (type == "IEND") {
      return layout;
    }
    at = data + length + 4;
  }
  return std::nullopt;
}

inline QImage loadPicture(const char* file) {
  return QImage(picturePath(file)).convertToFormat(QImage::Format_ARGB32);
}

// How many of the ratio x ratio blocks of an area (its corner on a block's) hold more than one
// colour: none where a coarser picture was only enlarged.
inline int mixedBlocks(const QImage& image, const QRect& area, int ratio) {
  int mixed = 0;
  for (int by = area.top(); by + ratio <= area.bottom() + 1; by += ratio)
    for (int bx = area.left(); bx + ratio <= area.right() + 1; bx += ratio) {
      bool same = true;
      for (int y = by; y < by + ratio; ++y)
        for (int x = bx; x < bx + ratio; ++x)
          same = same && image.pixel(x, y) == image.pixel(bx, by);
      mixed += !same;
    }
  return mixed;
}

} // namespace sonvirel
