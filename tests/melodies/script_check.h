#pragma once

#include <QByteArray>
#include <QStringList>

namespace sonvirel::test {

// What is wrong with a built-in melody script, found without playing it: the file
// format (CR LF breaks, none after the last line, no empty line, no space, only the
// script's characters), the form of every line, the keyboard range of every note, and
// the notes that "N" lines hold (each switched off later, never more than four at once),
// and a rest with nothing sounding after the last note.
// Empty when the script is sound.
QStringList ScriptProblems(const QByteArray& script);

} // namespace sonvirel::test
