#include "support/test_files.h"

#include <QFile>

namespace sonvirel::test {

TestFiles::TestFiles() {
  if (!dir_.isValid())
    qFatal("no temporary folder: %s", qPrintable(dir_.errorString()));
}

QString TestFiles::writeText(const QString& name, const QByteArray& text) {
  QFile file(dir_.filePath(name));
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(text) != text.size())
    qFatal("cannot write %s: %s", qPrintable(file.fileName()), qPrintable(file.errorString()));
  return file.fileName();
}

QString TestFiles::write(const QString& name, const std::vector<std::uint8_t>& bytes) {
  return writeText(name, QByteArray(reinterpret_cast<const char*>(bytes.data()),
                                    static_cast<qsizetype>(bytes.size())));
}

QString TestFiles::writeScript(int n, const QStringList& lines) {
  return writeText(QString("MELO%1").arg(n), lines.join("\r\n").toLatin1());
}

} // namespace sonvirel::test
