#pragma once

#include "player/opened_melody.h"

#include <QString>
#include <memory>
#include <stdexcept>
#include <string>

namespace sonvirel {

// A file that does not open as a melody. what() says why in German, for the window;
// english() in one line for the command line, the path first.
class MelodyFileError : public std::runtime_error {
public:
  MelodyFileError(const std::string& german, std::string english)
      : std::runtime_error(german), english_(std::move(english)) {}
  const std::string& english() const { return english_; }

private:
  std::string english_;
};

// Reads a MIDI file (by its "MThd" header) or else a melody script: every script line
// is tried before anything plays, so a file that is neither is refused here. Anything
// that is not a regular file, or is over 10 MB, is refused before it is read, so a
// pipe or a device never blocks. Throws MelodyFileError.
std::shared_ptr<const OpenedMelody> openMelodyFile(const QString& path);

} // namespace sonvirel
