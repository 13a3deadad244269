#include "app/command_line.h"

#include "app/device_listing.h"
#include "app/port_choice.h"
#include "audio/audio_driver_names.h"
#include "midi/system_midi_inputs.h"
#include "outputs/program_outputs.h"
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

// The whole name of the port that the option's value names among names, as --output
// and --input both take it; else the exit status after saying why none fits.
std::optional<int> resolvePort(const std::vector<std::string>& names, const QString& wanted,
                               const std::string& kind, std::string& name) {
  const std::variant<unsigned, std::string> found =
      findPort(names, wanted.toLocal8Bit().toStdString(), kind);
  if (const std::string* problem = std::get_if<std::string>(&found))
    return refuse(*problem);
  name = names[std::get<unsigned>(found)];
  return std::nullopt;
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
  for (const QCommandLineOption& option :
       {help, version, soundfont, audioDriver, listDevicesOption, output, input})
    parser.addOption(option);

  if (!parser.parse(arguments))
    return refuse(parser.errorText().toStdString() + " See sonvirel --help.");
  if (!parser.positionalArguments().isEmpty())
    return refuse("unexpected argument '" + parser.positionalArguments().first().toStdString() +
                  "'. See sonvirel --help.");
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
    ProgramOutputs outputs(options);
    SystemMidiInputs inputs;
    std::fputs(listDevices(outputs).c_str(), stdout);
    std::fputs(listInputs(inputs.names()).c_str(), stdout);
    return 0;
  }
  if (parser.isSet(output)) {
    // Only the names: the built-in synthesizer is not made here.
    ProgramOutputs outputs(options);
    if (const std::optional<int> refused =
            resolvePort(outputs.names(), parser.value(output), "MIDI output", choices.outputPort))
      return refused;
  }
  if (parser.isSet(input)) {
    SystemMidiInputs inputs;
    if (const std::optional<int> refused =
            resolvePort(inputs.names(), parser.value(input), "MIDI input", choices.inputPort))
      return refused;
  }
  return std::nullopt;
}

} // namespace sonvirel
