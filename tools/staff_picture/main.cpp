// Draws the staff picture, the two note-head glyphs (also at 2x and 3x) and the program icon
// into a folder:
//   staff_picture OUTPUT_DIR [FONT_DIR]
// FONT_DIR holds FreeSerif.ttf and FreeSans.ttf (default: where fonts-freefont-ttf puts them).
// Or the program icon at every size a desktop's icon theme takes, into a hicolor folder:
//   staff_picture --icon-theme HICOLOR_DIR

#include "colour_reduction.h"
#include "fine_heads.h"
#include "icon_theme.h"
#include "note_glyph_maps.h"
#include "palette_png.h"
#include "staff_drawing.h"
#include "star_icon.h"

#include <QDir>
#include <QGuiApplication>

#include <cstdio>

using namespace sonvirel;

namespace {

bool write(const QDir& dir, const char* name, const IndexedPicture& picture, int bitDepth) {
  const QString path = dir.filePath(QString::fromLatin1(name));
  if (!writePalettePng(path, picture, bitDepth)) {
    std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    return false;
  }
  std::printf("%s: %d x %d, %zu colours\n", qPrintable(path), picture.width, picture.height,
              picture.palette.size());
  return true;
}

QRawFont loadFont(const QDir& dir, const char* file) {
  QRawFont font(dir.filePath(QString::fromLatin1(file)), 1000.0);
  if (!font.isValid())
    std::fprintf(stderr, "cannot load %s\n", qPrintable(dir.filePath(QString::fromLatin1(file))));
  return font;
}

} // namespace

int main(int argc, char** argv) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  const QStringList args = app.arguments();
  if (args.size() == 3 && args[1] == "--icon-theme")
    return writeIconTheme(QDir(args[2])) ? 0 : 1;
  if (args.size() < 2 || args.size() > 3) {
    std::fprintf(stderr, "usage: staff_picture OUTPUT_DIR [FONT_DIR]\n"
                         "       staff_picture --icon-theme HICOLOR_DIR\n");
    return 2;
  }
  const QDir out(args[1]);
  const QDir fontDir(args.size() == 3 ? args[2]
                                      : QStringLiteral("/usr/share/fonts/truetype/freefont"));
  const StaffFonts fonts{loadFont(fontDir, "FreeSerif.ttf"), loadFont(fontDir, "FreeSans.ttf")};
  if (!fonts.music.isValid() || !fonts.names.isValid() || !out.exists())
    return 1;

  const IndexedPicture black = blackNoteGlyph();
  const std::optional<IndexedPicture> staff = indexExactly(drawStaffPicture(fonts, black));
  // For screens at twice and three times the resolution: drawn afresh at each, not enlarged.
  const std::optional<IndexedPicture> staff2x =
      indexExactly(drawStaffPicture(fonts, fineBlackHead(black, 2), 2));
  const std::optional<IndexedPicture> staff3x =
      indexExactly(drawStaffPicture(fonts, fineBlackHead(black, 3), 3));
  if (!staff || !staff2x || !staff3x) {
    std::fprintf(stderr, "the staff picture needs more than 256 colours\n");
    return 1;
  }
  bool ok = write(out, "bnote.png", black, 4) && write(out, "bnote2.png", blueNoteGlyph(), 4);
  for (const int scale : {2, 3}) {
    const QByteArray suffix = "@" + QByteArray::number(scale) + "x.png";
    ok = ok && write(out, ("bnote" + suffix).constData(), fineBlackHead(black, scale), 8) &&
         write(out, ("bnote2" + suffix).constData(), fineBlueHead(black, scale), 8);
  }
  ok = ok && write(out, "staff.png", *staff, 8) && write(out, "staff@2x.png", *staff2x, 8) &&
       write(out, "staff@3x.png", *staff3x, 8) &&
       write(out, "mainicon.png", medianCut(drawStarIcon(), 256), 8);
  return ok ? 0 : 1;
}
