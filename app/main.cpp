#include "app/after_first_paint.h"
#include "app/command_line.h"
#include "app/module_sound.h"
#include "app/note_on_probe.h"
#include "app/sound_module_file.h"
#include "audio/audio_environment.h"
#include "core/sound_core.h"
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
#include <cstdio>

using namespace sonvirel;

int main(int argc, char** argv) {
  // First, while this is the only thread.
  keepJackFromStartingAServer();
  SoundModuleFile soundModule;
  StartChoices choices;
  if (const std::optional<int> exitStatus = handleCommandLine(argc, argv, choices, soundModule))
    return *exitStatus;
  BuiltinSynthOptions& synthOptions = choices.synth;
  synthOptions.preloadPrograms = choosablePrograms();
  synthOptions.onNoteOn = noteOnProbe();
  prepareDisplayEnvironment();
  // 1.25 stays 1.25: the painting snaps to device pixels itself.
  QGuiApplication::setHighDpiScaleFactorRoundingPolicy(
      Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
  // The sound module, its libraries, the synthesizer and its soundfont load once the
  // window is on screen (below): on two cores, the same work beside the window's
  // construction showed the window a third later. Notes sent meanwhile wait for it.
  ModuleSound sound(soundModule, synthOptions);
  ErrorBox errorBox;
  GuardedApplication app(argc, argv, errorBox);
  application::setTitle("Sonvirel");
  // Before any widget: Qt keeps the first accessible interface it makes for one.
  installAccessibleRoles();
  SystemWaits waits;
  SoundCore core(sound, waits, {}, &sound.inputs());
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
  // Checked on the command line against the same melody.
  if (const std::optional<PracticeRefusal> refusal = core.choosePractice(choices.practice)) {
    std::fprintf(stderr, "sonvirel: %s\n", refusal->english.c_str());
    return 2;
  }
  if (choices.start == StartChoices::Start::Practice)
    core.tellPracticeResults([](const PracticeResult& result) {
      std::printf("%s\n", practiceResultText(result).c_str());
      std::fflush(stdout);
    });
  if (choices.start != StartChoices::Start::Idle)
    window.startPlaybackWhenReady();
  if (const QScreen* screen = window.screen()) {
    QRect frame = window.frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    window.move(frame.topLeft());
  }
  window.show();
  afterFirstPaint(window, [&sound] { sound.loadInBackground(); });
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
