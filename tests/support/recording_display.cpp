#include "support/recording_display.h"

#include "notation/tune.h"
#include "player/practice_result.h"
#include "sound/note_frequency.h"
#include "support/recording_midi_output.h"

namespace sonvirel::test {

namespace {

QString onOff(bool on) { return on ? "on" : "off"; }

} // namespace

void RecordingDisplay::showKey(NoteNumber note, bool sounding) {
  log_.add(QString("key %1 %2").arg(note).arg(onOff(sounding)));
}

void RecordingDisplay::showStaffHead(NoteNumber note, bool sounding) {
  log_.add(QString("head %1 %2").arg(note).arg(onOff(sounding)));
}

void RecordingDisplay::showFrequency(std::int64_t hz) { log_.add(QString("readout %1").arg(hz)); }

void RecordingDisplay::showPlaying(bool playing) { log_.add("playing " + onOff(playing)); }

void RecordingDisplay::showNextKey(NoteNumber note, bool next) {
  log_.add(QString("next %1 %2").arg(note).arg(onOff(next)));
}

void RecordingDisplay::showPracticeResult(const PracticeResult& result) {
  log_.add("result " + QString::fromStdString(practiceResultText(result)));
}

void RecordingDisplay::showVolume(int volume) { log_.add(QString("show volume %1").arg(volume)); }

void RecordingDisplay::showLessonProblem(const std::string& problem) {
  log_.add("lesson problem " + QString::fromStdString(problem));
}

void RecordingDisplay::showBalance(int balance) {
  log_.add(QString("show balance %1").arg(balance));
}

void RecordingDisplay::showTune(const Tune& tune, std::optional<PracticeChoice::BarRange> loop) {
  scoreCalls << QString("tune %1 notes").arg(tune.notes.size()) +
                    (loop ? QString(", loop %1-%2").arg(loop->from).arg(loop->to) : QString());
}

void RecordingDisplay::showTuneAt(double tuneMs) { scoreCalls << QString("at %1").arg(tuneMs); }

void RecordingDisplay::showWrongKey(NoteNumber note) {
  scoreCalls << QString("wrong %1").arg(note);
}

QStringList ShownNoteOn(int note, bool staff) {
  QStringList log{QString("key %1 on").arg(note)};
  if (staff)
    log << QString("head %1 on").arg(note);
  return log << QString("readout %1").arg(noteToHz(static_cast<NoteNumber>(note)))
             << NoteOnEntry(note);
}

QStringList ShownNoteOff(int note, bool staff) {
  QStringList log{NoteOffEntry(note), QString("key %1 off").arg(note)};
  if (staff)
    log << QString("head %1 off").arg(note);
  return log;
}

} // namespace sonvirel::test
