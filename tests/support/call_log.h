#pragma once

#include <QStringList>

namespace sonvirel::test {

// One ordered record of everything the program did to the outside: MIDI calls and
// waits alike, so a test can assert the whole sequence at once.
struct CallLog {
  QStringList entries;

  void add(const QString& entry) { entries << entry; }
  // Hands back what was recorded so far and starts afresh.
  QStringList take() {
    QStringList out = entries;
    entries.clear();
    return out;
  }
};

} // namespace sonvirel::test
