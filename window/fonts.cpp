#include "window/fonts.h"

#include <QStringList>

namespace sonvirel {

QFont windowFont(int pixelHeight) {
  QFont font;
  font.setFamilies({QStringLiteral("DejaVu Sans"), QStringLiteral("Verdana")});
  font.setPixelSize(pixelHeight);
  return font;
}

QFont keyNumberFont() {
  QFont font;
  font.setFamilies({QStringLiteral("DejaVu Sans Mono"), QStringLiteral("Liberation Mono"),
                    QStringLiteral("Courier")});
  font.setPixelSize(13);
  // Full hinting rounds the advance to whole pixels: 8.0 at 13 px rather than 7.8.
  font.setHintingPreference(QFont::PreferFullHinting);
  font.setStyleHint(QFont::TypeWriter);
  return font;
}

} // namespace sonvirel
