#pragma once

#include <QString>

namespace sonvirel {

// The help window's text, as HTML: the window, how to play, the keys, the command line,
// the version and where the manual is. The manual is looked for beside the running
// program's install folder; where it is not found (a build folder) the text says how to
// read it once installed.
QString helpText();

// Where the manual page lies for a program in binDir, if it is there.
QString installedManualPage(const QString& binDir);

} // namespace sonvirel
