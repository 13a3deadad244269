#pragma once

#include <QString>

namespace sonvirel {

// `--export-ly FILE OUT.ly`: the melody in FILE written as a LilyPond score to OUT.ly,
// at the first tone length (a MIDI file at its own tempo). Returns the exit status: 0,
// or 2 after one line on standard error for a file that is not a melody or an OUT.ly
// that cannot be written.
int exportLilyPond(const QString& melodyPath, const QString& outPath);

} // namespace sonvirel
