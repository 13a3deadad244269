#include "playback/player/melody_resource.h"

#include <QDir>
#include <QFile>

namespace sonvirel {
namespace {

QString& melodyFolder() {
  static QString folder;
  return folder;
}

} // namespace

void setMelodyFolder(const QString& folder) { melodyFolder() = folder; }

QByteArray melodyResource(const QString& name) {
  const QDir dir(melodyFolder().isEmpty() ? QStringLiteral(":/melodies") : melodyFolder());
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
