#pragma once

#include "core/core_display.h"
#include "support/call_log.h"

#include <QStringList>

namespace sonvirel::test {

// A display that writes what it is shown into the shared log, in its place among the
// MIDI calls and the waits:
//   key 60 on, head 60 on, readout 262, key 60 off, head 60 off (the notes);
//   playing on, playing off, next 64 on, result <readout line> (the player);
//   show volume 65535, show balance 0 (the settings' own changes).
class RecordingDisplay final : public CoreDisplay {
public:
  explicit RecordingDisplay(CallLog& log) : log_(log) {}

  void showKey(NoteNumber note, bool sounding) override;
  void showStaffHead(NoteNumber note, bool sounding) override;
  void showFrequency(std::int64_t hz) override;
  void showPlaying(bool playing) override;
  void showNextKey(NoteNumber note, bool next) override;
  void showPracticeResult(const PracticeResult& result) override;
  void showVolume(int volume) override;
  void showBalance(int balance) override;
  void showLessonProblem(const std::string& problem) override;
  // The score's calls are kept apart from the log, in their own order: "tune 12 notes",
  // "at 500", "wrong 61".
  void showTune(const Tune& tune, std::optional<PracticeChoice::BarRange> loop) override;
  void showTuneAt(double tuneMs) override;
  void showWrongKey(NoteNumber note) override;
  QStringList scoreCalls;

private:
  CallLog& log_;
};

// A note-on as the sounder makes it: the key, the staff head (none while a melody
// plays), the frequency, then the note-on; a note-off is sent, then shown.
QStringList ShownNoteOn(int note, bool staff = true);
QStringList ShownNoteOff(int note, bool staff = true);

} // namespace sonvirel::test
