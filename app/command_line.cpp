#include "app/command_line.h"

#include "app/lilypond_export.h"
#include "app/port_choice.h"
#include "player/melodies.h"
#include "player/melody_bars.h"
#include "player/melody_file.h"
#include "player/melody_resource.h"
#include "player/practice_check.h"
#include "script/script_line.h"
#include "script/script_text.h"
#include "synth/soundfont_check.h"

#include <QCommandLineParser>
#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>
#include <variant>

namespace sonvirel {
namespace {

constexpr const char* ExecutableName = "sonvirel";
constexpr const char* SoundfontVariable = "SONVIREL_SOUNDFONT";
constexpr std::string_view ExportOption = "--export-ly";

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

// What each option's step reads and writes.
struct Reading {
  const QCommandLineParser& parser;
  const std::vector<std::string>& offeredDrivers;
  StartChoices& choices;
  SoundModuleFile& sound;
};

// The exit status when the program ends at this option; none: it goes on.
using Outcome = std::optional<int>;

// For the options that ask about devices: the exit status, after saying why, when the
// sound module is not there.
Outcome lacksSoundModule(const Reading& reading) {
  if (reading.sound.module())
    return std::nullopt;
  return refuse("the sound module would not load: " + reading.sound.problem());
}

struct OptionStep {
  QCommandLineOption option;
  Outcome (*read)(const Reading& reading, const QCommandLineOption& option);
};

Outcome printHelp(const Reading& reading, const QCommandLineOption& option) {
  if (!reading.parser.isSet(option))
    return std::nullopt;
  std::fputs(reading.parser.helpText()
                 .replace("<executable_name>", ExecutableName)
                 .toLocal8Bit()
                 .constData(),
             stdout);
  return 0;
}

Outcome printVersion(const Reading& reading, const QCommandLineOption& option) {
  if (!reading.parser.isSet(option))
    return std::nullopt;
  std::printf("%s %s\n", ExecutableName, SONVIREL_VERSION);
  return 0;
}

// The option, else the environment variable.
Outcome chooseSoundfont(const Reading& reading, const QCommandLineOption& option) {
  std::string& soundfont = reading.choices.synth.soundfont;
  if (reading.parser.isSet(option)) {
    soundfont = reading.parser.value(option).toLocal8Bit().toStdString();
    if (const std::string problem = soundfontProblem(soundfont); !problem.empty())
      return refuse(problem);
  } else if (const QByteArray fromEnvironment = qgetenv(SoundfontVariable);
             !fromEnvironment.isEmpty()) {
    soundfont = fromEnvironment.toStdString();
    if (const std::string problem = soundfontProblem(soundfont); !problem.empty())
      return refuse(std::string(SoundfontVariable) + ": " + problem);
  }
  return std::nullopt;
}

Outcome chooseAudioDriver(const Reading& reading, const QCommandLineOption& option) {
  if (!reading.parser.isSet(option))
    return std::nullopt;
  if (const Outcome end = lacksSoundModule(reading))
    return end;
  std::string& driver = reading.choices.synth.audioDriver;
  const std::vector<std::string>& offered = reading.offeredDrivers;
  driver = reading.parser.value(option).toLocal8Bit().toStdString();
  if (std::find(offered.begin(), offered.end(), driver) == offered.end())
    return refuse("unknown audio driver '" + driver + "'; this FluidSynth offers " +
                  joined(offered));
  return std::nullopt;
}

Outcome printDevices(const Reading& reading, const QCommandLineOption& option) {
  if (!reading.parser.isSet(option))
    return std::nullopt;
  if (const Outcome end = lacksSoundModule(reading))
    return end;
  std::fputs(reading.sound.module()->listDevices(reading.choices.synth).c_str(), stdout);
  return 0;
}

// The whole name of the port that the option's value names among names, as --output
// and --input both take it; else the exit status after saying why none fits.
Outcome resolvePort(const std::vector<std::string>& names, const QString& wanted,
                    const std::string& kind, std::string& name) {
  const std::variant<unsigned, std::string> found =
      findPort(names, wanted.toLocal8Bit().toStdString(), kind);
  if (const std::string* problem = std::get_if<std::string>(&found))
    return refuse(*problem);
  name = names[std::get<unsigned>(found)];
  return std::nullopt;
}

Outcome chooseOutput(const Reading& reading, const QCommandLineOption& option) {
  if (!reading.parser.isSet(option))
    return std::nullopt;
  if (const Outcome end = lacksSoundModule(reading))
    return end;
  // Only the names: the built-in synthesizer is not made here.
  const std::unique_ptr<MidiOutputs> outputs =
      reading.sound.module()->makeOutputs(reading.choices.synth);
  return resolvePort(outputs ? outputs->names() : std::vector<std::string>{BuiltinSynthName},
                     reading.parser.value(option), "MIDI output", reading.choices.outputPort);
}

Outcome chooseInput(const Reading& reading, const QCommandLineOption& option) {
  if (!reading.parser.isSet(option))
    return std::nullopt;
  if (const Outcome end = lacksSoundModule(reading))
    return end;
  const std::unique_ptr<MidiInputs> inputs = reading.sound.module()->makeInputs();
  return resolvePort(inputs ? inputs->names() : std::vector<std::string>(),
                     reading.parser.value(option), "MIDI input", reading.choices.inputPort);
}

Outcome startPlaying(const Reading& reading, const QCommandLineOption& option) {
  if (reading.parser.isSet(option))
    reading.choices.start = StartChoices::Start::Play;
  return std::nullopt;
}

Outcome startPractising(const Reading& reading, const QCommandLineOption& option) {
  if (reading.parser.isSet(option))
    reading.choices.start = StartChoices::Start::Practice;
  return std::nullopt;
}

// Read after FILE, which they are checked against (choosePractice).
Outcome readLater(const Reading&, const QCommandLineOption&) { return std::nullopt; }

// FILE is read here, so that a bad one ends the start at once.
Outcome openFile(const QCommandLineParser& parser, StartChoices& choices) {
  if (parser.positionalArguments().isEmpty())
    return std::nullopt;
  try {
    choices.melody = openMelodyFile(parser.positionalArguments().first());
  } catch (const MelodyFileError& e) {
    return refuse(e.english());
  }
  return std::nullopt;
}

// The melody that starts, at its own tempo: FILE's, else the first of the list.
Tune startingTune(const StartChoices& choices) {
  if (choices.melody)
    return choices.melody->isScript() ? Tune{} : choices.melody->tune;
  const std::string_view script = Melodies[FirstMelody].script;
  const QByteArray text =
      melodyResource({}, QString::fromUtf8(script.data(), static_cast<qsizetype>(script.size())));
  return builtinMelodyTune(script,
                           splitScriptLines(std::string_view(text.constData(), text.size())),
                           ScriptTempo{}.baseDuration);
}

// --tempo, --bars, --count-in, --metronome, --part, --in-time; after FILE, against the
// melody that starts.
Outcome choosePractice(const QCommandLineParser& parser, StartChoices& choices) {
  PracticeChoice& choice = choices.practice;
  const bool practising = choices.start == StartChoices::Start::Practice;
  for (const char* name : {"part", "in-time"})
    if (parser.isSet(name) && !practising)
      return refuse(std::string("--") + name + " goes with --practice. See sonvirel --help.");
  if (parser.isSet("tempo")) {
    bool number = false;
    const QString value = parser.value("tempo");
    choice.tempoPercent = value.toInt(&number);
    if (!number)
      return refuse("--tempo takes a whole percent from 25 to 200, not '" + value.toStdString() +
                    "'");
  }
  if (parser.isSet("bars")) {
    const QString value = parser.value("bars");
    const QRegularExpressionMatch range =
        QRegularExpression("^(-?\\d{1,6})-(-?\\d{1,6})$").match(value);
    if (!range.hasMatch())
      return refuse("--bars takes FROM-TO, such as 5-8, not '" + value.toStdString() + "'");
    choice.loop = PracticeChoice::BarRange{range.captured(1).toInt(), range.captured(2).toInt()};
  }
  choice.countIn = parser.isSet("count-in");
  choice.metronome = parser.isSet("metronome");
  if (parser.isSet("in-time"))
    choice.way = PracticeChoice::Way::InTime;
  if (parser.isSet("part")) {
    const QString part = parser.value("part");
    if (part == "right")
      choice.hand = PracticeChoice::Hand::Right;
    else if (part == "left")
      choice.hand = PracticeChoice::Hand::Left;
    else if (part == "both")
      choice.hand = PracticeChoice::Hand::Both;
    else {
      choice.hand = PracticeChoice::Hand::Track;
      choice.track = part.toStdString();
    }
  }
  if (choice == PracticeChoice{})
    return std::nullopt;
  if (const std::optional<PracticeRefusal> refusal = practiceRefusal(choice, startingTune(choices)))
    return refuse(refusal->english);
  return std::nullopt;
}

// The options as --help lists them, in the order they are read: the first that ends the
// program decides.
std::vector<OptionStep> optionSteps(const std::vector<std::string>& offeredDrivers) {
  return {
      {{{"h", "help"}, "Show this help and exit."}, printHelp},
      {{{"v", "version"}, "Show the version and exit."}, printVersion},
      {{"soundfont",
        QString("Play the built-in synthesizer with this SF2 or SF3 soundfont (default: the "
                "system's General MIDI soundfont, or $%1).")
            .arg(SoundfontVariable),
        "FILE"},
       chooseSoundfont},
      {{"audio-driver",
        QString("Play through this audio driver only: %1 (default: the first that works of "
                "pulseaudio, alsa and jack).")
            .arg(QString::fromStdString(joined(offeredDrivers))),
        "NAME"},
       chooseAudioDriver},
      {{"list-devices",
        "List the MIDI output devices, the built-in synthesizer first, then the MIDI inputs, "
        "and exit."},
       printDevices},
      {{"output",
        "Play through this MIDI output: its number as --list-devices prints it, or a part of "
        "its name (default: 0, the built-in synthesizer).",
        "PORT"},
       chooseOutput},
      {{"input",
        "Play from this MIDI input, such as a keyboard: its number as --list-devices prints "
        "it, or a part of its name (default: none).",
        "PORT"},
       chooseInput},
      {{"play", "Play FILE (or the first melody) at once."}, startPlaying},
      {{"practice", "Start FILE (or the first melody) in play-along: the program waits for you "
                    "to play each note of the melody."},
       startPractising},
      {{"tempo",
        "With --play or --practice: play at this percent of the melody's own tempo, 25 to 200.",
        "PERCENT"},
       readLater},
      {{"bars", "With --play or --practice: play bars FROM to TO, over and over until Stop.",
        "FROM-TO"},
       readLater},
      {{"count-in",
        "With --play or --practice: a bar of clicks before the first note and before each pass."},
       readLater},
      {{"metronome", "With --play or --practice: a click on every beat."}, readLater},
      {{"part",
        "With --practice: the pupil's part, right, left, both, or a track by its name; the program "
        "plays the rest.",
        "PART"},
       readLater},
      {{"in-time", "With --practice: the program keeps the tempo, after a bar counted in, and "
                   "judges each note's time."},
       readLater},
  };
}

} // namespace

std::optional<int> handleCommandLine(int argc, char** argv, StartChoices& choices,
                                     SoundModuleFile& sound) {
  QStringList arguments;
  for (int i = 0; i < argc; ++i)
    arguments << QString::fromLocal8Bit(argv[i]);

  // Only an option needs them; a start from the menu, with or without a file, spares
  // loading the sound module before the window.
  // Nor does the export, which sounds nothing.
  const bool options = std::any_of(argv + std::min(argc, 1), argv + argc, [](const char* argument) {
    return argument[0] == '-' && std::string_view(argument) != ExportOption;
  });
  const SoundModule* module = options ? sound.module() : nullptr;
  const std::vector<std::string> offered =
      module ? module->audioDrivers() : std::vector<std::string>();
  const std::vector<OptionStep> steps = optionSteps(offered);

  QCommandLineParser parser;
  parser.setApplicationDescription(
      "Sonvirel: tones, scales and melodies on a grand staff and a 61-key keyboard.");
  for (const OptionStep& step : steps)
    parser.addOption(step.option);
  const QCommandLineOption exportLy(
      "export-ly", "Write the melody of FILE as a LilyPond score to OUT.ly, and exit.");
  parser.addOption(exportLy);
  parser.addPositionalArgument(
      "FILE", "A melody to open: a MIDI file (type 0 or 1) or a melody script.", "[FILE]");
  if (!parser.parse(arguments))
    return refuse(parser.errorText().toStdString() + " See sonvirel --help.");
  if (parser.isSet(exportLy)) {
    if (parser.positionalArguments().size() != 2)
      return refuse("--export-ly needs FILE and OUT.ly. See sonvirel --help.");
    return exportLilyPond(parser.positionalArguments().at(0), parser.positionalArguments().at(1));
  }
  if (parser.positionalArguments().size() > 1)
    return refuse("unexpected argument '" + parser.positionalArguments().at(1).toStdString() +
                  "'; one melody file at a time. See sonvirel --help.");
  if (parser.isSet("play") && parser.isSet("practice"))
    return refuse("--play and --practice exclude each other. See sonvirel --help.");

  const Reading reading{parser, offered, choices, sound};
  for (const OptionStep& step : steps)
    if (const Outcome end = step.read(reading, step.option))
      return end;
  if (const Outcome end = openFile(parser, choices))
    return end;
  return choosePractice(parser, choices);
}

} // namespace sonvirel
