#pragma once

#include "script/script_actions.h"

#include <QStringList>

namespace sonvirel::test {

// Writes each call as one line of text, so a test can compare the whole sequence:
// "note 60 720", "chord 60,64,67 720", "on 60 127", "off 60 127", "sleep 360".
class RecordingScriptActions final : public ScriptActions {
public:
  QStringList log;

  void playNote(NoteNumber note, int ms) override {
    log << QStringLiteral("note %1 %2").arg(note).arg(ms);
  }
  void playChord(std::span<const NoteNumber> notes, int ms) override {
    QStringList numbers;
    for (NoteNumber note : notes)
      numbers << QString::number(note);
    log << QStringLiteral("chord %1 %2").arg(numbers.join(u',')).arg(ms);
  }
  void noteOn(NoteNumber note, std::uint8_t velocity) override {
    log << QStringLiteral("on %1 %2").arg(note).arg(velocity);
  }
  void noteOff(NoteNumber note, std::uint8_t velocity) override {
    log << QStringLiteral("off %1 %2").arg(note).arg(velocity);
  }
  void sleep(int ms) override { log << QStringLiteral("sleep %1").arg(ms); }
};

} // namespace sonvirel::test
