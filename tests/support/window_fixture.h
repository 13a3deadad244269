#pragma once

#include "core/sound_core.h"
#include "platform/error_box.h"
#include "support/call_log.h"
#include "support/fake_midi_input.h"
#include "support/fake_waits.h"
#include "support/recording_midi_output.h"
#include "window/main_window.h"
#include "window/probe/main_window_probe.h"

#include <QStringList>
#include <QTemporaryDir>
#include <memory>

namespace sonvirel::test {

// A started program with everything outside replaced: MIDI calls and waits go to one
// log, the error box to a list of messages and, as "error <message>", to the log too. Construction
// runs the window's creation; activate() shows it and lets the first activation happen as on a
// desktop. The melody scripts come from melodyFolder (empty: the built-in ones).
class WindowFixture final : public ErrorReporter {
public:
  // With a record, the core keeps each pass of a play-along in it.
  explicit WindowFixture(QString melodyFolder = {}, const LessonRecord* record = nullptr);
  ~WindowFixture() override;

  // Shows the window and waits for its first activation; returns the log and clears it.
  QStringList activate();
  // The log since the last take.
  QStringList take() { return log.take(); }

  // Input the way a user makes it, delivered at once.
  void pressKey(int note, Qt::MouseButton button = Qt::LeftButton);
  void click(QWidget* widget);
  void clickStaff(int x, int y, Qt::MouseButton button = Qt::LeftButton);
  void moveOverStaff(int x, int y);
  void pressOnPanel(QPoint panelPoint);
  void keyPress(QWidget* widget, int key);
  // Picks an entry of the melody list as a click on it would.
  void chooseMelody(int entry);
  // The same input, posted: it waits in the queue for the next message pump.
  void postKeyPress(int note);
  void postClick(QWidget* widget);

  CallLog log;
  RecordingMidiOutputs midi{log};
  FakeWaits waits{log};
  FakeMidiInputs input{log};
  QStringList errors;
  // Where the window keeps the practice choices: a folder of this fixture's own, kept
  // over a restart as the user's is.
  QTemporaryDir practiceHome;
  QString practiceFile() const { return practiceHome.filePath("practice.json"); }
  std::unique_ptr<SoundCore> core;
  std::unique_ptr<MainWindow> window;
  // The window's controls, found for the test.
  MainWindowProbe w() { return MainWindowProbe(*window); }
  // Builds a new core and window in place of the old ones, as a new start of the
  // program would.
  void restart();

  // What the error box would have shown.
  void report(const QString& message) override;

private:
  void start();

  const QString melodyFolder_;
  const LessonRecord* record_;
};

} // namespace sonvirel::test
