#pragma once

#include "app/sound_module_file.h"
#include "player/opened_melody.h"
#include "player/practice_choice.h"
#include "synth/builtin_synth_options.h"

#include <memory>
#include <optional>
#include <string>

namespace sonvirel {

// What the command line chooses for the start.
struct StartChoices {
  BuiltinSynthOptions synth;
  std::string outputPort; // --output, by its whole name; empty: the built-in synthesizer
  std::string inputPort;  // --input, by its whole name; empty: none
  std::shared_ptr<const OpenedMelody> melody; // FILE, read; null: none
  enum class Start { Idle, Play, Practice };
  Start start = Start::Idle; // --play, --practice: the chosen melody, FILE's if given
  // --tempo, --bars, --count-in, --metronome; --part and --in-time with --practice.
  // Checked against the melody that starts.
  PracticeChoice practice;
};

// Reads the command line, and SONVIREL_SOUNDFONT where no --soundfont is given, into
// choices. Returns the exit status when the program ends here: 0 after --help,
// --version or --list-devices, which print to standard output; 2 after one line on
// standard error for a bad option, soundfont, audio driver, output, input or melody
// file (which is read here, so that a bad one ends the start at once). Needs no
// display and no QCoreApplication, so it runs first, while the process has one thread.
// Loads the sound module only for an option.
std::optional<int> handleCommandLine(int argc, char** argv, StartChoices& choices,
                                     SoundModuleFile& sound);

} // namespace sonvirel
