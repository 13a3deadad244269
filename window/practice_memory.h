#pragma once

#include "player/practice_choice.h"

#include <QString>
#include <optional>
#include <string>

namespace sonvirel {

// The last practice choice for each piece, kept on this computer in one small JSON file.
// The file is outside input: an entry that does not read as a choice is not used (and
// stays in the file until a new choice for its piece replaces it); a file that does not
// read at all is set aside beside itself, never overwritten, and said on standard
// error. Each remember reads the file afresh and replaces its own entry alone, written
// whole or not at all, so a second running program loses nothing either.
class PracticeMemory {
public:
  // The longest pupil's name the panel takes, and so the longest read back.
  static constexpr int LongestPupilName = 100;
  // A track name longer than this is not one a file gives.
  static constexpr int LongestTrackName = 1000;

  // Empty: kept nowhere, recalled from nowhere.
  explicit PracticeMemory(QString file) : file_(std::move(file)) {}

  std::optional<PracticeChoice> recall(const std::string& piece) const;
  // False, said on standard error, where the file could not be written.
  bool remember(const std::string& piece, const PracticeChoice& choice) const;

  const QString& file() const { return file_; }

private:
  QString file_;
};

// $XDG_CONFIG_HOME/sonvirel/practice.json (~/.config/sonvirel/practice.json by default).
QString defaultPracticeMemoryFile();

} // namespace sonvirel
