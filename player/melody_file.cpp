#include "player/melody_file.h"

#include "midifile/midi_file_reader.h"
#include "script/integer_conversion.h"
#include "script/script_actions.h"
#include "script/script_line.h"
#include "script/script_text.h"

#include <QFile>
#include <QFileInfo>

namespace sonvirel {
namespace {

struct ProblemText {
  MidiFileProblem problem;
  const char* german; // %1: the file's name
  const char* english;
};

constexpr ProblemText MidiProblemTexts[] = {
    {MidiFileProblem::NotMidi, "„%1“ ist keine MIDI-Datei.", "is not a MIDI file"},
    {MidiFileProblem::Truncated, "Die MIDI-Datei „%1“ ist unvollständig: sie bricht mitten ab.",
     "is truncated"},
    {MidiFileProblem::Damaged, "Die MIDI-Datei „%1“ ist beschädigt.", "is damaged"},
    {MidiFileProblem::UnsupportedType,
     "„%1“ ist eine MIDI-Datei vom Typ 2; Sonvirel spielt die Typen 0 und 1.",
     "is a MIDI file of type 2; Sonvirel plays types 0 and 1"},
    {MidiFileProblem::TooLarge, "„%1“ ist größer als 10 MB und wird nicht geöffnet.",
     "is larger than 10 MB"},
    {MidiFileProblem::TooManyNotes, "„%1“ hat mehr als 100.000 Noten und wird nicht geöffnet.",
     "has more than 100,000 notes"},
    {MidiFileProblem::TooLong, "„%1“ dauert länger als 10 Stunden und wird nicht geöffnet.",
     "lasts longer than 10 hours"},
    {MidiFileProblem::ZeroTempo, "Die MIDI-Datei „%1“ gibt ein Tempo von null an.",
     "sets a tempo of zero"},
    {MidiFileProblem::ZeroDivision, "Die MIDI-Datei „%1“ gibt als Zeiteinheit null an.",
     "has a time division of zero"},
    {MidiFileProblem::NoNotes,
     "„%1“ enthält keine Noten, die Sonvirel spielen kann (Schlagzeug auf Kanal 10 bleibt weg).",
     "has no notes to play (percussion on channel 10 is left out)"},
};

[[noreturn]] void refuse(const QString& path, const char* german, const QString& english,
                         const QString& detail = {}) {
  const QString name = QFileInfo(path).fileName();
  const QString text = detail.isEmpty() ? QString::fromUtf8(german).arg(name)
                                        : QString::fromUtf8(german).arg(name, detail);
  throw MelodyFileError(text.toStdString(), (path + ": " + english).toStdString());
}

[[noreturn]] void refuse(const QString& path, MidiFileProblem problem) {
  for (const ProblemText& text : MidiProblemTexts)
    if (text.problem == problem)
      refuse(path, text.german, QString::fromUtf8(text.english));
  refuse(path, "„%1“ lässt sich nicht öffnen.", "cannot be opened");
}

// Counts the notes of a script without sounding them.
class NoteCount final : public ScriptActions {
public:
  int notes = 0;
  void playNote(NoteNumber, int) override { ++notes; }
  void playChord(std::span<const NoteNumber> chord, int) override {
    notes += static_cast<int>(chord.size());
  }
  void noteOn(NoteNumber, std::uint8_t) override { ++notes; }
  void noteOff(NoteNumber, std::uint8_t) override {}
  void sleep(int) override {}
};

void readScript(const QString& path, const QByteArray& bytes, OpenedMelody& melody) {
  melody.scriptLines = splitScriptLines(std::string_view(bytes.constData(), bytes.size()));
  NoteCount count;
  ScriptTempo tempo;
  for (std::size_t i = 0; i < melody.scriptLines.size(); ++i) {
    try {
      runScriptLine(melody.scriptLines[i], count, tempo);
    } catch (const std::exception& e) {
      const QString line = QString::number(i + 1);
      refuse(path,
             "„%1“ ist weder eine MIDI-Datei noch ein Melodie-Skript: Zeile %2 lässt sich "
             "nicht spielen.",
             "is neither a MIDI file nor a melody script: line " + line + ": " +
                 QString::fromUtf8(e.what()),
             line);
    }
  }
  if (count.notes == 0)
    refuse(path, "„%1“ ist weder eine MIDI-Datei noch ein Melodie-Skript mit Noten.",
           "is neither a MIDI file nor a melody script with notes");
}

bool namedAsMidi(const QFileInfo& info) {
  const QString suffix = info.suffix().toLower();
  return suffix == "mid" || suffix == "midi" || suffix == "kar";
}

} // namespace

std::shared_ptr<const OpenedMelody> openMelodyFile(const QString& path) {
  const QFileInfo info(path);
  if (!info.exists())
    refuse(path, "„%1“ gibt es nicht.", "does not exist");
  if (!info.isFile())
    refuse(path, "„%1“ ist keine Datei.", "is not a file");
  if (info.size() > static_cast<qint64>(MidiFileLimits::MaxBytes))
    refuse(path, MidiFileProblem::TooLarge);
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    refuse(path, "„%1“ lässt sich nicht lesen: %2", "cannot be read: " + file.errorString(),
           file.errorString());
  // One byte more than allowed shows a file that grew meanwhile.
  const QByteArray bytes = file.read(static_cast<qint64>(MidiFileLimits::MaxBytes) + 1);

  auto melody = std::make_shared<OpenedMelody>();
  melody->path = path;
  melody->title = info.fileName().toStdString();
  if (bytes.startsWith("MThd") || namedAsMidi(info)) {
    try {
      ReadTune read =
          readMidiFile(std::span(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                                 static_cast<std::size_t>(bytes.size())),
                       melody->title);
      melody->tune = std::move(read.tune);
      melody->title = melody->tune.title;
      melody->notesMoved = read.notesMoved;
    } catch (const MidiFileError& e) {
      refuse(path, e.problem());
    }
  } else {
    if (bytes.size() > static_cast<qsizetype>(MidiFileLimits::MaxBytes))
      refuse(path, MidiFileProblem::TooLarge);
    readScript(path, bytes, *melody);
    melody->tune.title = melody->title;
  }
  return melody;
}

} // namespace sonvirel
