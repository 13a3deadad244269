#pragma once

#include <QByteArray>
#include <QString>
#include <stdexcept>

namespace sonvirel {

class ResourceNotFound : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// The bytes of the built-in melody script of that name ("melo1" to "melo5"), found
// without regard to case. Throws ResourceNotFound ("Resource melo7 not found").
QByteArray melodyResource(const QString& name);

// Where the scripts are looked up: the built-in ones unless tests point elsewhere.
void setMelodyFolder(const QString& folder); // empty: the built-in scripts

} // namespace sonvirel
