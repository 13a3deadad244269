#pragma once

#include <QDir>

namespace sonvirel {

// The sizes desktops look for in the hicolor icon theme.
inline constexpr int iconThemeSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};

// Writes the program icon into a hicolor theme folder: NxN/apps/sonvirel.png for each
// size above and scalable/apps/sonvirel.svg. Returns false when a file cannot be written.
bool writeIconTheme(const QDir& hicolor);

} // namespace sonvirel
