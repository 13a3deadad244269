#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <cstdint>
#include <vector>

namespace sonvirel::test {

// A temporary folder of one case's own for the files the program opens: melody files
// and the scripts of the melody list. It goes with the object. A file that cannot be
// written ends the test run, as nothing after it would mean anything.
class TestFiles {
public:
  TestFiles();

  QString path() const { return dir_.path(); }
  // Where a file of that name stands, written or not.
  QString filePath(const QString& name) const { return dir_.filePath(name); }

  // Each writes (or replaces) the file and returns its full path.
  QString write(const QString& name, const std::vector<std::uint8_t>& bytes);
  QString writeText(const QString& name, const QByteArray& text);
  // Script n of the melody list ("MELO<n>", 1..5): CR LF between lines, none after
  // the last.
  QString writeScript(int n, const QStringList& lines);

private:
  QTemporaryDir dir_;
};

} // namespace sonvirel::test
