// Melody files as the player opens them: which files are refused, and with what
// message. How an opened file plays is tested on the core
// (tests/core/test_core_opened_melodies.cpp), how the window reports a refusal in
// tests/window/test_melody_opening.cpp.
#include "midi_file_writer.h"
#include "player/melody_file.h"
#include "support/melody_file_fixtures.h"
#include "support/test_files.h"

#include <QDir>
#include <QTest>

using namespace sonvirel;
using namespace sonvirel::test;

// Lets the bytes of a file travel through a test column and QFETCH.
Q_DECLARE_METATYPE(Bytes)

class MelodyFileTest : public QObject {
  Q_OBJECT

  std::unique_ptr<TestFiles> files;

private slots:
  // Qt Test calls this before each data row, so every row works with its own TestFiles.
  void init() { files = std::make_unique<TestFiles>(); }

  // A file that does not open: one German message, for the window to show.
  void aBadFileIsRefusedWithAMessage_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<Bytes>("file"); // empty name below: no file at all
    QTest::addColumn<QString>("message");
    const MidiTrack notes = MidiTrack().on(0, 0, 60).off(10, 0, 60).end();
    // The sound file that other rows cut short or enlarge, so that only the one change can be the
    // reason for the refusal.
    const Bytes good = midiFile(0, MsTicks, {notes});
    // The messages hold umlauts and German quotation marks, hence the decoding from UTF-8.
    const auto row = [](const char* what, const QString& name, const Bytes& file,
                        const char* message) {
      QTest::newRow(what) << name << file << QString::fromUtf8(message);
    };
    row("a picture named .mid", "bild.mid", Bytes{0x89, 'P', 'N', 'G', 13, 10, 26, 10},
        "„bild.mid“ ist keine MIDI-Datei.");
    // Without its last four bytes the track is shorter than its header says.
    row("truncated", "kurz.mid", Bytes(good.begin(), good.end() - 4),
        "Die MIDI-Datei „kurz.mid“ ist unvollständig: sie bricht mitten ab.");
    // Two data bytes open the track, with no status byte before them that they could continue.
    row("damaged", "kaputt.mid", midiFile(0, MsTicks, {MidiTrack().raw(0, {60, 100})}),
        "Die MIDI-Datei „kaputt.mid“ ist beschädigt.");
    row("type 2", "typ2.mid", midiFile(2, MsTicks, {notes}),
        "„typ2.mid“ ist eine MIDI-Datei vom Typ 2; Sonvirel spielt die Typen 0 und 1.");
    {
      Bytes large = good;
      // One byte over the limit: 10,485,761. The added zeros follow an intact file, so the size
      // alone is wrong.
      large.resize(10 * 1024 * 1024 + 1);
      row("over 10 MB", "gross.mid", large,
          "„gross.mid“ ist größer als 10 MB und wird nicht "
          "geöffnet.");
    }
    {
      MidiTrack many;
      // Counts to 100,000 inclusive, which makes 100,001 notes, one too many.
      for (int i = 0; i <= 100'000; ++i)
        many.on(0, 0, 60).off(1, 0, 60);
      row("over 100,000 notes", "viel.mid", midiFile(0, MsTicks, {many}),
          "„viel.mid“ hat mehr als 100.000 Noten und wird nicht geöffnet.");
    }
    // One tick per quarter at the slowest tempo lasts about 16.8 seconds, and the note is held for
    // 268,435,455 of them: over a million hours.
    row("over ten hours", "lang.mid",
        midiFile(0, 1, {MidiTrack().tempo(0, 0xFFFFFF).on(0, 0, 60).off(0x0FFFFFFF, 0, 60)}),
        "„lang.mid“ dauert länger als 10 Stunden und wird nicht geöffnet.");
    row("tempo 0", "tempo.mid",
        midiFile(0, MsTicks, {MidiTrack().tempo(0, 0).on(0, 0, 60).off(1, 0, 60)}),
        "Die MIDI-Datei „tempo.mid“ gibt ein Tempo von null an.");
    row("division 0", "teilung.mid", midiFile(0, 0, {notes}),
        "Die MIDI-Datei „teilung.mid“ gibt als Zeiteinheit null an.");
    // Channels count from 0 here, so 9 is the channel 10 of the message.
    row("percussion only", "trommel.mid",
        midiFile(0, MsTicks, {MidiTrack().on(0, 9, 38).off(10, 9, 38).end()}),
        "„trommel.mid“ enthält keine Noten, die Sonvirel spielen kann (Schlagzeug auf Kanal 10 "
        "bleibt weg).");
    // The first line is playable and the second is not; the message counts lines from 1.
    row("a script with a note off the keyboard", "hoch.txt",
        Bytes{'1', 'V', '6', '0', '\n', '1', 'V', '9', '9'},
        "„hoch.txt“ ist weder eine MIDI-Datei noch ein Melodie-Skript: Zeile 2 lässt sich nicht "
        "spielen.");
    row("text with no notes", "brief.txt", Bytes{'L', 'i', 'e', 'b', 'e', '\n'},
        "„brief.txt“ ist weder eine MIDI-Datei noch ein Melodie-Skript mit Noten.");
    row("an empty file", "leer", Bytes{},
        "„leer“ ist weder eine MIDI-Datei noch ein Melodie-Skript mit Noten.");
    row("a file that is gone", "", Bytes{}, "„weg.mid“ gibt es nicht.");
    row("a folder", "ordner", Bytes{}, "„ordner“ ist keine Datei.");
  }
  void aBadFileIsRefusedWithAMessage() {
    QFETCH(QString, name);
    QFETCH(Bytes, file);
    QFETCH(QString, message);
    QString path;
    // Three kinds of path: one where nothing was written, a folder made on the spot, and a file
    // with the row's bytes.
    if (name.isEmpty())
      path = files->filePath("weg.mid");
    else if (name == "ordner")
      path = files->filePath(name), QDir(files->path()).mkdir(name);
    else
      path = files->write(name, file);
    // Stays empty if the file opens after all, and the comparison below then fails.
    QString refusal;
    try {
      openMelodyFile(path);
    } catch (const MelodyFileError& e) {
      refusal = QString::fromStdString(e.what());
    }
    QCOMPARE(refusal, message);
  }
};

QTEST_MAIN(MelodyFileTest)
#include "test_melody_file.moc"
