#include "app/command_line.h"
#include "platform/application.h"
#include "platform/display_environment.h"
#include "platform/guarded_application.h"
#include "platform/termination_signals.h"
#include "sound/instrument_program.h"
#include "sound/midi/midi_output.h"
#include "sound/midi/system_midi_output_factory.h"
#include "window/main_window.h"

#include <QScreen>

using namespace sonvirel;

int main(int argc, char** argv) {
  BuiltinSynthOptions synthOptions;
  if (const std::optional<int> exitStatus = handleCommandLine(argc, argv, synthOptions))
    return *exitStatus;
  synthOptions.preloadPrograms = choosablePrograms();
  prepareDisplayEnvironment();
  // First, while this is the only thread: it sets up the audio environment, then
  // loads the soundfont in the background while the window is built.
  const std::unique_ptr<MidiOutput> output = createSystemMidiOutput(synthOptions);
  setMidiOutput(output.get());
  GuardedApplication app(argc, argv);
  application::setTitle("Sonvirel");

  int result = 0;
  {
    MainWindow window;
    if (const QScreen* screen = window.screen()) {
      QRect frame = window.frameGeometry();
      frame.moveCenter(screen->availableGeometry().center());
      window.move(frame.topLeft());
    }
    window.show();
    // Without a window manager nobody would hand it the focus, and the first
    // activation sets the volumes.
    window.activateWindow();
    // A logout or Ctrl+C ends the program as Esc would, but stops a playing melody too.
    const TerminationSignals termination([&window] { window.stopAndQuit(); });
    result = app.exec();
  } // hidden and destroyed here, which closes the port
  setMidiOutput(nullptr);
  return result;
}
