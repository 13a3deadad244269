#include "note_glyph_maps.h"

#include <array>
#include <map>
#include <string_view>

namespace sonvirel {
namespace {

using GlyphRows = std::array<std::string_view, 18>;

constexpr GlyphRows blackRows = {
    "....................", //
    "...........77.......", //
    "........630000036...", //
    "......620000000006..", //
    ".....40000000000007.", //
    "....300000000000006.", //
    "..72000000000000006.", //
    "..40000000000000005.", //
    ".70000000000000000..", //
    ".00000000000000000..", //
    ".10000000000000007..", //
    ".0000000000000005...", //
    ".300000000000005....", //
    ".60000000000006.....", //
    "..400000000046......", //
    "...520000056........", //
    "......77............", //
    "....................", //
};

constexpr GlyphRows blueRows = {
    "....................", //
    "...........8........", //
    "........87BBBBB78...", //
    "......87BBBBBBBBB8..", //
    ".....7BBBBBBBBBBBB..", //
    "....3BBBBBBBBBBBBB8.", //
    "..86BBBBBBBBBBBBBB8.", //
    "..7BBBBBBBBBBBBBBB8.", //
    "..BBBBBBBBBBBBBBBB..", //
    ".BBBBBBBBBBBBBBBBB..", //
    ".4BBBBBBBBBBBBBBB8..", //
    ".BBBBBBBBBBBBBBB8...", //
    ".7BBBBBBBBBBBBB8....", //
    ".8BBBBBBBBBBBB8.....", //
    "..7BBBBBBBBB78......", //
    "...80BBBBB88........", //
    "......8.............", //
    "....................", //
};

IndexedPicture fromRows(const GlyphRows& rows, const std::map<char, QRgb>& colours) {
  IndexedPicture picture;
  picture.width = static_cast<int>(rows[0].size());
  picture.height = static_cast<int>(rows.size());
  std::map<char, std::uint8_t> indexOf;
  for (const auto& [symbol, colour] : colours) {
    indexOf[symbol] = static_cast<std::uint8_t>(picture.palette.size());
    picture.palette.push_back(colour);
  }
  for (std::string_view row : rows)
    for (char symbol : row)
      picture.indices.push_back(indexOf.at(symbol));
  return picture;
}

} // namespace

IndexedPicture blackNoteGlyph() {
  return fromRows(blackRows, {{'.', qRgb(255, 255, 255)},
                              {'0', qRgb(0, 0, 0)},
                              {'1', qRgb(33, 33, 66)},
                              {'2', qRgb(66, 66, 66)},
                              {'3', qRgb(99, 99, 66)},
                              {'4', qRgb(132, 132, 132)},
                              {'5', qRgb(173, 173, 181)},
                              {'6', qRgb(214, 214, 214)},
                              {'7', qRgb(214, 255, 214)}});
}

IndexedPicture blueNoteGlyph() {
  return fromRows(blueRows, {{'.', qRgb(255, 255, 255)},
                             {'B', qRgb(0, 0, 255)},
                             {'0', qRgb(0, 0, 0)},
                             {'3', qRgb(128, 128, 0)},
                             {'4', qRgb(0, 0, 128)},
                             {'6', qRgb(0, 128, 128)},
                             {'7', qRgb(128, 128, 128)},
                             {'8', qRgb(192, 192, 192)}});
}

} // namespace sonvirel
