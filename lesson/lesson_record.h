#pragma once

#include "lesson/lesson_pass.h"

#include <filesystem>
#include <string>
#include <vector>

namespace sonvirel {

// The record of every pass on this computer: one file in its folder, appended to a line
// at a time and never rewritten, so a crash or a full disk costs at most the pass being
// written. Lines it cannot read (a line cut short, a foreign file's) stay as they are;
// new passes follow them on lines of their own.
class LessonRecord {
public:
  static constexpr const char* FileName = "lesson-record.csv";
  // Larger than years of daily passes; the rest of a file beyond is left unread.
  static constexpr std::uintmax_t LargestRead = 64u << 20;

  // An empty folder keeps nothing: appending says why, reading finds no passes.
  explicit LessonRecord(std::filesystem::path folder) : folder_(std::move(folder)) {}

  std::filesystem::path file() const { return folder_ / FileName; }

  // Adds the pass as one line, in one write under a lock, so that two programs appending
  // at once keep both lines whole. Empty when done, else why not, in German; nothing of
  // the file is lost either way.
  std::string append(const LessonPass& pass) const;

  struct Reading {
    std::vector<LessonPass> passes; // in the file's order
    int unreadableLines = 0;
    std::string problem; // German, when the file is there but could not be read
  };
  Reading read() const;

private:
  std::filesystem::path folder_;
};

// $XDG_DATA_HOME/sonvirel, else ~/.local/share/sonvirel; empty where neither is set.
std::filesystem::path lessonRecordFolder();

// Said once, by whoever reads the record: "2 Zeilen des Übungsverlaufs sind nicht lesbar;
// sie bleiben unverändert in der Datei."
std::string unreadableLinesText(int count);

} // namespace sonvirel
