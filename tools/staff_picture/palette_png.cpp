#include "palette_png.h"

#include <QByteArray>
#include <QFile>

#include <array>

namespace sonvirel {
namespace {

std::uint32_t crc32(const QByteArray& bytes) {
  static const std::array<std::uint32_t, 256> table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t n = 0; n < 256; ++n) {
      std::uint32_t c = n;
      for (int k = 0; k < 8; ++k)
        c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  std::uint32_t c = 0xFFFFFFFFu;
  for (char b : bytes)
    c = table[(c ^ static_cast<std::uint8_t>(b)) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

void appendBigEndian(QByteArray& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8)
    out.append(static_cast<char>((value >> shift) & 0xFF));
}

void appendChunk(QByteArray& out, const char* type, const QByteArray& data) {
  appendBigEndian(out, static_cast<std::uint32_t>(data.size()));
  QByteArray typed(type, 4);
  typed.append(data);
  out.append(typed);
  appendBigEndian(out, crc32(typed));
}

QByteArray headerChunk(const IndexedPicture& picture, int bitDepth) {
  QByteArray ihdr;
  appendBigEndian(ihdr, static_cast<std::uint32_t>(picture.width));
  appendBigEndian(ihdr, static_cast<std::uint32_t>(picture.height));
  ihdr.append(static_cast<char>(bitDepth));
  ihdr.append(char(3)); // colour type: palette
  ihdr.append(char(0)); // deflate
  ihdr.append(char(0)); // adaptive filtering, every row with filter 0 here
  ihdr.append(char(0)); // not interlaced
  return ihdr;
}

QByteArray scanlines(const IndexedPicture& picture, int bitDepth) {
  const int perByte = 8 / bitDepth;
  const int rowBytes = (picture.width + perByte - 1) / perByte;
  QByteArray raw;
  raw.reserve((rowBytes + 1) * picture.height);
  for (int y = 0; y < picture.height; ++y) {
    raw.append(char(0));
    for (int byte = 0; byte < rowBytes; ++byte) {
      int packed = 0;
      for (int k = 0; k < perByte; ++k) {
        const int x = byte * perByte + k;
        const int index = x < picture.width ? picture.at(x, y) : 0;
        packed |= index << (8 - bitDepth * (k + 1));
      }
      raw.append(static_cast<char>(packed));
    }
  }
  return raw;
}

} // namespace

bool writePalettePng(const QString& path, const IndexedPicture& picture, int bitDepth) {
  if (bitDepth != 4 && bitDepth != 8)
    return false;
  const std::size_t entries = std::size_t{1} << bitDepth;
  if (picture.palette.empty() || picture.palette.size() > entries)
    return false;
  for (std::uint8_t index : picture.indices)
    if (index >= picture.palette.size())
      return false;

  std::vector<QRgb> palette = picture.palette;
  if (bitDepth == 4)
    palette.resize(entries, qRgb(255, 255, 255));

  QByteArray plte;
  QByteArray trns;
  bool anyTranslucent = false;
  for (QRgb c : palette) {
    plte.append(static_cast<char>(qRed(c)));
    plte.append(static_cast<char>(qGreen(c)));
    plte.append(static_cast<char>(qBlue(c)));
    trns.append(static_cast<char>(qAlpha(c)));
    anyTranslucent = anyTranslucent || qAlpha(c) != 255;
  }
  while (!trns.isEmpty() && static_cast<std::uint8_t>(trns.back()) == 255)
    trns.chop(1);

  QByteArray png("\x89PNG\r\n\x1a\n", 8);
  appendChunk(png, "IHDR", headerChunk(picture, bitDepth));
  appendChunk(png, "PLTE", plte);
  if (anyTranslucent)
    appendChunk(png, "tRNS", trns);
  // qCompress gives a zlib stream behind a 4-byte length of its own.
  appendChunk(png, "IDAT", qCompress(scanlines(picture, bitDepth), 9).mid(4));
  appendChunk(png, "IEND", QByteArray());

  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
    return false;
  return file.write(png) == png.size() && file.flush();
}

} // namespace sonvirel
