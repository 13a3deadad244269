#pragma once

#include <QByteArray>
#include <QString>
#include <stdexcept>

namespace sonvirel {

class ResourceNotFound : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// The bytes of the melody script of that name ("melo1" to "melo5") in the folder (empty:
// the built-in scripts), found without regard to case. Throws ResourceNotFound
// ("Resource melo7 not found").
QByteArray melodyResource(const QString& folder, const QString& name);

} // namespace sonvirel
