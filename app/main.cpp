#include "app/after_first_paint.h"
#include "app/command_line.h"
#include "app/note_on_probe.h"
#include "audio/audio_environment.h"
#include "core/sound_core.h"
#include "midi/system_midi_inputs.h"
#include "outputs/program_outputs.h"
#include "platform/application.h"
#include "platform/display_environment.h"
#include "platform/error_box.h"
#include "platform/guarded_application.h"
#include "platform/termination_signals.h"
#include "platform/waits.h"
#include "sound/instruments.h"
#include "window/accessible_roles.h"
#include "window/main_window.h"

#include <QGuiApplication>
#include <QScreen>

using namespace sonvirel;

int main(int argc, char** argv) {
  // First, while this is the only thread: even listing the devices loads the audio and
  // MIDI libraries.
  prepareAudioEnvironment();
  StartChoices choices;
  if (const std::optional<int> exitStatus = handleCommandLine(argc, argv, choices))
    return *exitStatus;
  BuiltinSynthOptions& synthOptions = choices.synth;
  synthOptions.preloadPrograms = choosablePrograms();
  synthOptions.onNoteOn = noteOnProbe();
  prepareDisplayEnvironment();
  // 1.25 stays 1.25: the painting snaps to device pixels itself.
  QGuiApplication::setHighDpiScaleFactorRoundingPolicy(
      Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
  // FluidSynth starts and the soundfont loads in the background once the window is on
  // screen (below): on two cores, loading beside the window's construction showed the
  // window a fifth later.
  ProgramOutputs outputs(synthOptions);
  outputs.prepareBuiltinSynth(ProgramOutputs::Loading::WhenAsked);
  ErrorBox errorBox;
  GuardedApplication app(argc, argv, errorBox);
  application::setTitle("Sonvirel");
  // Before any widget: Qt keeps the first accessible interface it makes for one.
  installAccessibleRoles();
  SystemWaits waits;
  SystemMidiInputs inputs;
  SoundCore core(outputs, waits, {}, &inputs);
  // Before the window, which starts the core on them.
  if (!choices.outputPort.empty())
    core.chooseOutput(choices.outputPort);
  core.chooseInput(choices.inputPort);

  // Before the window, whose "Mitspielen" shows it checked.
  if (choices.start == StartChoices::Start::Practice)
    core.setPractice(true);

  MainWindow window(core, errorBox);
  if (choices.melody)
    window.showOpenedMelody(choices.melody);
  if (choices.start != StartChoices::Start::Idle)
    window.startPlaybackWhenReady();
  if (const QScreen* screen = window.screen()) {
    QRect frame = window.frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    window.move(frame.topLeft());
  }
  window.show();
  afterFirstPaint(window, [&outputs] { outputs.loadBuiltinSynth(); });
  // Without a window manager nobody would hand it the focus, and the first
  // activation sets the volumes.
  window.activateWindow();
  // A logout or Ctrl+C ends the program as Esc would, but stops a playing melody too.
  const TerminationSignals termination([&core] {
    core.stopMelody();
    application::requestQuit();
  });
  // On return the window goes first, which closes the port, then the core and the outputs.
  return app.exec();
}
