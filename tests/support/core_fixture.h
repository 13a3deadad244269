#pragma once

#include "core/sound_core.h"
#include "platform/error_box.h"
#include "support/call_log.h"
#include "support/fake_midi_input.h"
#include "support/fake_waits.h"
#include "support/recording_display.h"
#include "support/recording_midi_output.h"

#include <QStringList>
#include <functional>
#include <memory>

namespace sonvirel::test {

// The sound core with everything outside replaced: its MIDI calls, its waits, the input
// ports and what it shows all go to one ordered log, and so does, as "error <message>",
// a failure that a handler of the window would report. The melody scripts come from
// melodyFolder (empty: the built-in ones).
class CoreFixture final : public ErrorReporter {
public:
  // With a record, each pass of a play-along is kept in it.
  explicit CoreFixture(QString melodyFolder = {}, const LessonRecord* record = nullptr);
  ~CoreFixture() override;

  // What the window's creation and first activation ask of the core: the port opened,
  // then full volume, centred. Returns the log and clears it.
  QStringList start();
  // The log since the last take.
  QStringList take() { return log.take(); }

  // A call made as a handler of the window makes it: a failure is reported, not thrown.
  void run(const std::function<void()>& call);
  // The same call waiting in the queue for the next message pump, as input made
  // meanwhile does.
  void post(std::function<void()> call);
  // "Melodie spielen" or "Stop", as a click on the button asks for it.
  void playOrStop() {
    run([this] { core->playOrStopMelody(); });
  }
  // Lets the GUI thread run what waits for it, as its event loop would.
  static void letTheGuiThreadRun();

  CallLog log;
  RecordingMidiOutputs midi{log};
  FakeWaits waits{log};
  FakeMidiInputs input{log};
  RecordingDisplay display{log};
  QStringList errors;
  std::unique_ptr<SoundCore> core;

  void report(const QString& message) override;
};

} // namespace sonvirel::test
