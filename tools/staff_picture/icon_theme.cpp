#include "icon_theme.h"

#include "star_icon.h"

#include <QFile>
#include <QImage>

#include <cstdio>

namespace sonvirel {
namespace {

bool ensureFolder(const QDir& hicolor, const QString& folder) {
  if (hicolor.mkpath(folder))
    return true;
  std::fprintf(stderr, "cannot create %s\n", qPrintable(hicolor.filePath(folder)));
  return false;
}

} // namespace

bool writeIconTheme(const QDir& hicolor) {
  for (int size : iconThemeSizes) {
    const QString folder = QString("%1x%1/apps").arg(size);
    const QString path = hicolor.filePath(folder + "/sonvirel.png");
    if (!ensureFolder(hicolor, folder) || !drawStarIcon(size).save(path, "PNG")) {
      std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
      return false;
    }
    std::printf("%s: %d x %d\n", qPrintable(path), size, size);
  }
  const QString path = hicolor.filePath("scalable/apps/sonvirel.svg");
  QFile svg(path);
  if (!ensureFolder(hicolor, "scalable/apps") || !svg.open(QIODevice::WriteOnly) ||
      svg.write(starIconSvg().toUtf8()) < 0) {
    std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    return false;
  }
  std::printf("%s\n", qPrintable(path));
  return true;
}

} // namespace sonvirel
