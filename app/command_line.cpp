#include "app/command_line.h"

#include "app/device_listing.h"
#include "app/port_choice.h"
#include "audio/audio_driver_names.h"
#include "midi/system_midi_input.h"
#include "player/melody_file.h"
#include "sound/system_midi_output.h"
#include "synth/soundfont_check.h"

#include <QCommandLineParser>
#include <QStringList>

#include <algorithm>
#include <cstdio>
#include <string>
#include <variant>

namespace sonvirel {
namespace {

constexpr const char* ExecutableName = "sonvirel";
constexpr const char* SoundfontVariable = "SONVIREL_SOUNDFONT";

int refuse(const std::string& problem) {
  std::fprintf(stderr, "%s: %s\n", ExecutableName, problem.c_str());
  return 2;
}

std::string joined(const std::vector<std::string>& names) {
  std::string text;
  for (const std::string& name : names)
    text += (text.empty() ? "" : ", ") + name;
  return text.empty() ? "none" : text;
}

} // namespace

std::optional<int> handleCommandLine(int argc, char** argv, StartChoices& choices) {
  BuiltinSynthOptions& options = choices.synth;
  QStringList arguments;
  for (int i = 0; i < argc; ++i)
    arguments << QString::fromLocal8Bit(argv[i]);

  // Only an option needs them; a start from the menu spares asking FluidSynth.
  const std::vector<std::string> offered =
      argc > 1 ? offeredAudioDrivers() : std::vector<std::string>();

  QCommandLineParser parser;
  parser.setApplicationDescription(
      "Sonvirel: tones, scales and melodies on a grand staff and a 61-key keyboard.");
  const QCommandLineOption help({"h", "help"}, "Show this help and exit.");
  const QCommandLineOption version({"v", "version"}, "Show the version and exit.");
  const QCommandLineOption soundfont(
      "soundfont",
      QString("Play the built-in synthesizer with this SF2 or SF3 soundfont (default: the "
              "system's General MIDI soundfont, or $%1).")
          .arg(SoundfontVariable),
      "FILE");
  const QCommandLineOption audioDriver(
      "audio-driver",
      QString("Play through this audio driver only: %1 (default: the first that works of "
              "pulseaudio, alsa and jack).")
          .arg(QString::fromStdString(joined(offered))),
      "NAME");
  const QCommandLineOption listDevicesOption(
      "list-devices",
      "List the MIDI output devices, the built-in synthesizer first, then the MIDI inputs, "
      "and exit.");
  const QCommandLineOption output(
      "output",
      "Play through this MIDI output: its number as --list-devices prints it, or a part of "
      "its name (default: 0, the built-in synthesizer).",
      "PORT");
  const QCommandLineOption input(
      "input",
      "Play from this MIDI input, such as a keyboard: its number as --list-devices prints it, "
      "or a part of its name (default: none).",
      "PORT");
  const QCommandLineOption play("play", "Play FILE (or the first melody) at once.");
  const QCommandLineOption practice(
      "practice", "Start FILE (or the first melody) in play-along: the program waits for you "
                  "to play each note of the melody.");
  for (const QCommandLineOption& option :
       {help, version, soundfont, audioDriver, listDevicesOption, output, input, play, practice})
    parser.addOption(option);
  parser.addPositionalArgument(
      "FILE", "A melody to open: a MIDI file (type 0 or 1) or a melody script.", "[FILE]");

  if (!parser.parse(arguments))
    return refuse(parser.errorText().toStdString() + " See sonvirel --help.");
  if (parser.positionalArguments().size() > 1)
    return refuse("unexpected argument '" + parser.positionalArguments().at(1).toStdString() +
                  "'; one melody file at a time. See sonvirel --help.");
  if (parser.isSet(play) && parser.isSet(practice))
    return refuse("--play and --practice exclude each other. See sonvirel --help.");
  if (parser.isSet(help)) {
    std::fputs(
        parser.helpText().replace("<executable_name>", ExecutableName).toLocal8Bit().constData(),
        stdout);
    return 0;
  }
  if (parser.isSet(version)) {
    std::printf("%s %s\n", ExecutableName, SONVIREL_VERSION);
    return 0;
  }

  if (parser.isSet(soundfont)) {
    options.soundfont = parser.value(soundfont).toLocal8Bit().toStdString();
    if (const std::string problem = soundfontProblem(options.soundfont); !problem.empty())
      return refuse(problem);
  } else if (const QByteArray fromEnvironment = qgetenv(SoundfontVariable);
             !fromEnvironment.isEmpty()) {
    options.soundfont = fromEnvironment.toStdString();
    if (const std::string problem = soundfontProblem(options.soundfont); !problem.empty())
      return refuse(std::string(SoundfontVariable) + ": " + problem);
  }
  if (parser.isSet(audioDriver)) {
    options.audioDriver = parser.value(audioDriver).toLocal8Bit().toStdString();
    if (std::find(offered.begin(), offered.end(), options.audioDriver) == offered.end())
      return refuse("unknown audio driver '" + options.audioDriver + "'; this FluidSynth offers " +
                    joined(offered));
  }

  if (parser.isSet(listDevicesOption)) {
    SystemMidiOutput output(options);
    SystemMidiInput inputs;
    std::fputs(listDevices(output).c_str(), stdout);
    std::fputs(listInputs(inputs.portNames()).c_str(), stdout);
    return 0;
  }
  choices.outputDevice = 0;
  if (parser.isSet(output)) {
    // Only the names: the built-in synthesizer is not made here.
    SystemMidiOutput outputs(options);
    const std::variant<unsigned, std::string> found = findPort(
        outputs.deviceNames(), parser.value(output).toLocal8Bit().toStdString(), "MIDI output");
    if (const std::string* problem = std::get_if<std::string>(&found))
      return refuse(*problem);
    choices.outputDevice = std::get<unsigned>(found);
  }
  if (parser.isSet(input)) {
    SystemMidiInput inputs;
    const std::vector<std::string> names = inputs.portNames();
    const std::variant<unsigned, std::string> found =
        findPort(names, parser.value(input).toLocal8Bit().toStdString(), "MIDI input");
    if (const std::string* problem = std::get_if<std::string>(&found))
      return refuse(*problem);
    choices.inputPort = names[std::get<unsigned>(found)];
  }
  if (!parser.positionalArguments().isEmpty()) {
    try {
      choices.melody = openMelodyFile(parser.positionalArguments().first());
    } catch (const MelodyFileError& e) {
      return refuse(e.english());
    }
  }
  choices.start = parser.isSet(play)       ? StartChoices::Start::Play
                  : parser.isSet(practice) ? StartChoices::Start::Practice
                                           : StartChoices::Start::Idle;
  return std::nullopt;
}

} // namespace sonvirel
