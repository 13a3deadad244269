#include "player/melody_resource.h"

#include <QDir>
#include <QFile>

namespace sonvirel {
QByteArray melodyResource(const QString& folder, const QString& name) {
  const QDir dir(folder.isEmpty() ? QStringLiteral(":/melodies") : folder);
  for (const QString& entry : dir.entryList(QDir::Files)) {
    if (entry.compare(name, Qt::CaseInsensitive) != 0)
      continue;
    QFile file(dir.filePath(entry));
    if (file.open(QIODevice::ReadOnly))
      return file.readAll();
  }
  throw ResourceNotFound(QString("Resource %1 not found").arg(name).toStdString());
}

} // namespace sonvirel
