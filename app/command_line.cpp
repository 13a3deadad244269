#include "app/command_line.h"

#include "app/lilypond_export.h"
#include "app/port_choice.h"
#include "audio/audio_driver_names.h"
#include "lesson/lesson_history.h"
#include "lesson/lesson_record.h"
#include "lesson/piece_hash.h"
#include "player/melodies.h"
#include "player/melody_bars.h"
#include "player/melody_file.h"
#include "player/melody_resource.h"
#include "player/practice_check.h"
#include "player/script_tune.h"
#include "script/first_tone_length.h"
#include "script/script_line.h"
#include "script/script_text.h"
#include "synth/soundfont_check.h"

#include <QCommandLineParser>
#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <string>
#include <string_view>
#include <thread>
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

// What each option's step reads and writes.
struct Reading {
  const QCommandLineParser& parser;
  StartChoices& choices;
  SoundModuleFile& sound;
  const std::filesystem::path& recordFolder;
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

// A JACK server that hangs (stopped, say) holds RtMidi's and FluidSynth's calls into it
// for ever, and nothing can ask them to stop: what the device options ask of the module
// runs on a thread of its own, and after the limit the program ends with one line and
// status 2, leaving that thread where it is.
constexpr std::chrono::seconds DeviceAnswerLimit{5};

template <typename Ask> auto withinLimit(Ask ask) {
  using Answer = decltype(ask());
  auto task = std::make_shared<std::packaged_task<Answer()>>(std::move(ask));
  std::future<Answer> answer = task->get_future();
  try {
    std::thread([task] { (*task)(); }).detach();
  } catch (...) {
    (*task)(); // no thread to spare: here, then, unlimited
  }
  if (answer.wait_for(DeviceAnswerLimit) != std::future_status::ready) {
    refuse("the MIDI and audio system gave no answer within " +
           std::to_string(DeviceAnswerLimit.count()) + " s (a JACK server that hangs?)");
    std::fflush(stdout);
    std::_Exit(2); // not through the module's destructors: one of its threads is stuck
  }
  return answer.get();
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
  const SoundModule* module = reading.sound.module();
  const std::vector<std::string> offered = withinLimit([module] { return module->audioDrivers(); });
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
  const SoundModule* module = reading.sound.module();
  const std::string listing =
      withinLimit([module, synth = reading.choices.synth] { return module->listDevices(synth); });
  std::fputs(listing.c_str(), stdout);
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
  // Only the names: the built-in synthesizer is not made here. The outputs stay with the
  // thread that asks, which may never return.
  const SoundModule* module = reading.sound.module();
  const std::vector<std::string> names = withinLimit([module, synth = reading.choices.synth] {
    const std::unique_ptr<MidiOutputs> outputs = module->makeOutputs(synth);
    return outputs ? outputs->names() : std::vector<std::string>{BuiltinSynthName};
  });
  return resolvePort(names, reading.parser.value(option), "MIDI output",
                     reading.choices.outputPort);
}

Outcome chooseInput(const Reading& reading, const QCommandLineOption& option) {
  if (!reading.parser.isSet(option))
    return std::nullopt;
  if (const Outcome end = lacksSoundModule(reading))
    return end;
  const SoundModule* module = reading.sound.module();
  const std::vector<std::string> names = withinLimit([module] {
    const std::unique_ptr<MidiInputs> inputs = module->makeInputs();
    return inputs ? inputs->names() : std::vector<std::string>();
  });
  return resolvePort(names, reading.parser.value(option), "MIDI input", reading.choices.inputPort);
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

// Longer names are no pupil's: a mistake on the command line.
constexpr qsizetype LongestPupilName = 100;

Outcome choosePupil(const Reading& reading, const QCommandLineOption& option) {
  if (!reading.parser.isSet(option))
    return std::nullopt;
  const QString name = reading.parser.value(option).simplified();
  if (name.size() > LongestPupilName)
    return refuse("the pupil's name is longer than " + std::to_string(LongestPupilName) +
                  " characters");
  reading.choices.practice.pupil = name.toStdString();
  return std::nullopt;
}

// FILE's passes (or every piece's), those of --pupil if given, as a table.
Outcome printHistory(const Reading& reading, const QCommandLineOption& option) {
  if (!reading.parser.isSet(option))
    return std::nullopt;
  HistoryFilter filter;
  if (!reading.parser.positionalArguments().isEmpty()) {
    try {
      const std::shared_ptr<const OpenedMelody> melody =
          openMelodyFile(reading.parser.positionalArguments().first());
      // The tune as the play-along records it: at the first tone length.
      filter.pieceHash = pieceHash(
          melody->isScript() ? scriptTune(melody->scriptLines, FirstToneLengthMs) : melody->tune);
    } catch (const MelodyFileError& e) {
      return refuse(e.english());
    }
  }
  if (reading.parser.isSet("pupil"))
    filter.pupil = reading.choices.practice.pupil;
  const LessonRecord::Reading record = LessonRecord(reading.recordFolder).read();
  if (!record.problem.empty())
    return refuse(record.problem);
  if (record.unreadableLines > 0)
    std::fprintf(stderr, "%s: %s\n", ExecutableName,
                 unreadableLinesText(record.unreadableLines).c_str());
  std::fputs(historyTable(passesFor(record.passes, filter)).c_str(), stdout);
  return 0;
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
  return builtinMelodyTune(
      script, splitScriptLines(std::string_view(text.constData(), text.size())), FirstToneLengthMs);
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
std::vector<OptionStep> optionSteps() {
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
        QString("Play through this audio driver only: %1 or another this FluidSynth offers "
                "(default: the first of them that works).")
            .arg(QString::fromStdString(
                joined({TriedAudioDrivers.begin(), TriedAudioDrivers.end()}))),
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
      {{"pupil", "The pupil's name, kept with each pass in the lesson record (default: none).",
        "NAME"},
       choosePupil},
      {{"history",
        "Print the lesson record's passes of FILE (or of every melody), of --pupil if given, "
        "as a table, and exit."},
       printHistory},
  };
}

} // namespace

std::optional<int> handleCommandLine(int argc, char** argv, StartChoices& choices,
                                     SoundModuleFile& sound,
                                     const std::filesystem::path& recordFolder) {
  QStringList arguments;
  for (int i = 0; i < argc; ++i)
    arguments << QString::fromLocal8Bit(argv[i]);

  // The sound module is loaded only by the options that ask about devices: --help and
  // --version, like a start from the menu, never wait for its libraries.
  const std::vector<OptionStep> steps = optionSteps();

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

  const Reading reading{parser, choices, sound, recordFolder};
  for (const OptionStep& step : steps)
    if (const Outcome end = step.read(reading, step.option))
      return end;
  if (const Outcome end = openFile(parser, choices))
    return end;
  return choosePractice(parser, choices);
}

} // namespace sonvirel
