// Melody files opened by the user: "Melodie öffnen…" (Ctrl+O), a file dropped on the
// window, and the start the command line asks for. The MIDI files are written here;
// whole ordered logs of what reaches the port, and of every message shown.
#include "midi_file_writer.h"
#include "platform/application.h"
#include "player/melody_file.h"
#include "support/window_fixture.h"
#include "window/toolkit/list_box.h"
#include "window/toolkit/number_stepper.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>

using namespace sonvirel;
using namespace sonvirel::test;

namespace {

using Bytes = std::vector<std::uint8_t>;
// The default is 500,000 microseconds per quarter; 500 ticks to the quarter leave 1,000 for each.
constexpr int MsTicks = 500;   // a tick is a millisecond at the default tempo
// Counts from 0: the six entries of builtIn take 0 to 5.
constexpr int FirstOpened = 6; // after the five melodies and the digits tune

// What the log shows before the first note each time a playback starts; the expected logs put it
// in front.
const QStringList instrument = InstrumentEntries();

// Two digits in capitals, as the log writes them: 60 becomes 3C, and 7 becomes 07.
QString hex(int byte) { return QString("%1").arg(byte, 2, 16, QChar('0')).toUpper(); }
// on(60) gives "msg 90 3C 64 00". The status byte is fixed, because a note from another channel of
// the file is expected on the same one.
QString on(int note, int velocity = 100) {
  return QString("msg 90 %1 %2 00").arg(hex(note), hex(velocity));
}
QString off(int note) { return NoteOffEntry(note); }
QString sleep(int ms) { return QString("sleep %1").arg(ms); }

// The 61 note-offs, from 36 to 96, that a stopped file playback leaves in the log, whichever notes
// were sounding.
QStringList sweep() {
  QStringList offs;
  for (int n = 36; n <= 96; ++n)
    offs << NoteOffEntry(n);
  return offs;
}

// Keeps the order of the list, so a comparison also checks where an entry stands.
QStringList itemsOf(ListBox* list) {
  QStringList items;
  for (int i = 0; i < list->count(); ++i)
    items << list->item(i)->text();
  return items;
}

// The order counts: the tests rely on entry 2 being selected at the start and choose entry 5 by
// its number.
const QStringList builtIn = {"Unsere Heimat",
                             "Bilder einer Ausstellung",
                             QStringLiteral("Für Elise"),
                             "Hummelflug",
                             "Yesterday",
                             "Sound von PI"};

// A chord of three, then a note on another channel, with running status; named.
Bytes chordThenNote() {
  // The raw events hold data bytes only and repeat the status before them: 67, 100 starts a note
  // after a note-on, and 67, 0x40 ends it after a note-off. The chord lasts from 0 to 200 ms and
  // the note 62 from there to 400 ms. Note 64 has its own velocity, 90, so that a mix-up within
  // the chord would show.
  return midiFile(0, MsTicks,
                  {MidiTrack()
                       .name(0, "Kleine Etüde")
                       .on(0, 0, 60)
                       .raw(0, {67, 100})
                       .raw(0, {64, 90})
                       .off(200, 0, 60)
                       .raw(0, {67, 0x40})
                       .raw(0, {64, 0x40})
                       .on(0, 1, 62, 80)
                       .off(200, 1, 62)
                       .end()});
}

} // namespace

// Needed for the test columns that hold a whole file.
Q_DECLARE_METATYPE(Bytes)

class OpenedMelodiesTest : public QObject {
  Q_OBJECT

  std::unique_ptr<QTemporaryDir> files;
  // Filled by answerDialog while the dialog is up, for the test to compare once it has closed.
  QStringList dialogFilters;

  // Returns the full path. An existing file of that name is replaced, which the script test uses
  // to change a file between two openings.
  QString write(const QString& name, const Bytes& bytes) {
    QFile file(files->filePath(name));
    if (!file.open(QIODevice::WriteOnly))
      qFatal("cannot write %s", qPrintable(name));
    // The file closes when this function returns, so the bytes are written out before a caller
    // opens the path.
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
    return file.fileName();
  }
  // The bytes go out unchanged, so the line ends of a script are the ones the test spells out.
  QString writeText(const QString& name, const QByteArray& text) {
    return write(name, Bytes(text.begin(), text.end()));
  }

  // Answers the file dialog as soon as it is up: chooses path, or cancels (empty).
  void answerDialog(const QString& path) {
    // A modal dialog runs its own event loop and holds up the code that opened it. The answer must
    // therefore come from a timer that is already running when the dialog appears.
    auto* poll = new QTimer;
    // The path is captured by value, since the timer fires after answerDialog has returned. The
    // timer is the connection's context, so the connection ends with it.
    QObject::connect(poll, &QTimer::timeout, poll, [this, poll, path] {
      // Until a file dialog is the active modal widget, the timer just tries again.
      auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      if (!dialog)
        return;
      // Deleted later because this code runs in the timer's own signal; stopped so that it answers
      // only once.
      poll->deleteLater();
      poll->stop();
      // Read before the dialog is closed, for a choice and a cancel alike.
      dialogFilters = dialog->nameFilters();
      if (path.isEmpty()) {
        dialog->reject();
        return;
      }
      dialog->selectFile(path);
      // As the dialog's own button does: QFileDialog::accept checks the choice.
      static_cast<QDialog*>(dialog)->accept();
    });
    poll->start(5);
  }

  // The answer is set up before the key is pressed, since the key press may not return until the
  // dialog has closed.
  void openThroughDialog(WindowFixture& f, const QString& path) {
    answerDialog(path);
    QTest::keyClick(f.w().melodyList(), Qt::Key_O, Qt::ControlModifier);
  }

  // Plays both halves of a drop, since the window must accept the drag before a file can be let go
  // on it. sendEvent delivers at once, so data on the stack outlives both events.
  void drop(WindowFixture& f, const QString& path) {
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(path)});
    const QPoint at = f.window->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(f.window.get(), &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent dropped(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(f.window.get(), &dropped);
  }

  // Checks the core and the button, so that a button left on its "Stop" text is noticed too.
  void expectIdle(WindowFixture& f) {
    QVERIFY(!f.core->playbackActive());
    QCOMPARE(f.w().playStopButton()->text(), QString("Melodie spielen"));
  }

private slots:
  // The notice about moved notes is expected to bear this title.
  void initTestCase() { application::setTitle("Sonvirel"); }

  // Each data row gets an empty folder; replacing the pointer deletes the former folder with its
  // files.
  void init() {
    files = std::make_unique<QTemporaryDir>();
    QVERIFY(files->isValid());
  }

  // Opened through the dialog, a file stands after the built-in entries, selected; it
  // sounds nothing until "Melodie spielen", then its notes reach the port in order at
  // their times, at their velocities, with the ends before the next start.
  void aMidiFilePlaysItsNotesAtTheirTimes_data() {
    // A tone length of 720 plays a file in its own time, and other values scale it: 1080 makes 300
    // ms of 200.
    QTest::addColumn<Bytes>("file");
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("toneLength");
    QTest::addColumn<QStringList>("played");
    // The notes of a chord start and end from the highest down, 67, 64, 60, although the file has
    // them as 60, 67, 64.
    QTest::newRow("type 0: a chord, running status, a track name")
        << chordThenNote() << QStringLiteral("Kleine Etüde") << 720
        << QStringList({on(67), on(64, 90), on(60), sleep(200), off(67), off(64), off(60),
                        on(62, 80), sleep(200), off(62)});
    // The 300 ms are waited as 250 and 50, as no single wait here is longer than 250.
    QTest::newRow("the tone length scales the file's own time")
        << chordThenNote() << QStringLiteral("Kleine Etüde") << 1080
        << QStringList({on(67), on(64, 90), on(60), sleep(250), sleep(50), off(67), off(64),
                        off(60), on(62, 80), sleep(250), sleep(50), off(62)});
    // From tick 200 on a tick lasts half a millisecond. Note 48 ends at tick 400, which is 200 +
    // 100 = 300 ms, and note 74 at tick 600, which is 400 ms. The tempo stands in the first track
    // but holds for the other two.
    QTest::newRow("type 1: a tempo change in the middle, two tracks, no name")
        << midiFile(1, MsTicks,
                    {MidiTrack().tempo(0, 500000).tempo(200, 250000).end(),
                     MidiTrack().on(0, 0, 72).off(200, 0, 72).on(0, 0, 74).off(400, 0, 74).end(),
                     MidiTrack().on(100, 0, 48).off(300, 0, 48).end()})
        << "tune.mid" << 720
        << QStringList({on(72), sleep(100), on(48), sleep(100), off(72), on(74), sleep(100),
                        off(48), sleep(100), off(74)});
    // 600 ms of silence become 250, 250 and 100.
    QTest::newRow("a long rest is waited in pieces")
        << midiFile(0, MsTicks,
                    {MidiTrack().on(0, 0, 60).off(100, 0, 60).on(600, 0, 62).off(100, 0, 62).end()})
        << "tune.mid" << 720
        << QStringList({on(60), sleep(100), off(60), sleep(250), sleep(250), sleep(100), on(62),
                        sleep(100), off(62)});
  }
  void aMidiFilePlaysItsNotesAtTheirTimes() {
    QFETCH(Bytes, file);
    QFETCH(QString, title);
    QFETCH(int, toneLength);
    QFETCH(QStringList, played);
    WindowFixture f;
    f.activate();
    f.w().toneLengthStepper()->setPosition(toneLength);
    openThroughDialog(f, write("tune.mid", file));
    QCOMPARE(dialogFilters,
             QStringList({"MIDI-Dateien (*.mid *.midi *.kar)", "Melodie-Skripte (*)"}));
    QCOMPARE(itemsOf(f.w().melodyList()), builtIn + QStringList({title}));
    QCOMPARE(f.w().melodyList()->itemIndex(), FirstOpened);
    // Opening the file has sent nothing to the port. The log taken after the click therefore holds
    // the playback alone.
    QCOMPARE(f.take(), QStringList());
    f.click(f.w().playStopButton());
    QCOMPARE(f.take(), instrument + played);
    QCOMPARE(f.errors, QStringList());
    expectIdle(f);
  }

  // Percussion stays silent; notes outside the keyboard sound moved by octaves, and the
  // window says so once, without waiting for an answer.
  void percussionIsLeftOutAndFarNotesMove() {
    // The two far notes land on the keyboard's outer keys: 24 goes up an octave to 36, and 108
    // comes down one to 96. The percussion note is neither played nor counted in the notice.
    WindowFixture f;
    f.activate();
    drop(f, write("far.mid", midiFile(0, MsTicks,
                                      {MidiTrack()
                                           .on(0, 9, 38)
                                           .on(0, 0, 24)
                                           .off(100, 0, 24)
                                           .off(0, 9, 38)
                                           .on(0, 0, 108)
                                           .off(100, 0, 108)
                                           .on(0, 0, 60)
                                           .off(100, 0, 60)
                                           .end()})));
    // Waits for the notice, which need not be there as soon as the drop is delivered.
    QTRY_VERIFY(f.window->findChild<QMessageBox*>("movedNotesNotice"));
    auto* notice = f.window->findChild<QMessageBox*>("movedNotesNotice");
    // Not being modal is what lets the click on the play button below go through while the notice
    // is still open.
    QVERIFY(notice->isVisible() && !notice->isModal());
    QCOMPARE(f.window->findChildren<QMessageBox*>().size(), 1);
    QCOMPARE(notice->windowTitle(), QString("Sonvirel"));
    QCOMPARE(notice->text(), QStringLiteral("„far.mid“: 2 Noten außerhalb der Klaviatur (36 bis "
                                            "96) erklingen um Oktaven versetzt."));
    f.click(f.w().playStopButton());
    QCOMPARE(f.take(), instrument + QStringList({on(36), sleep(100), off(36), on(96), sleep(100),
                                                 off(96), on(60), sleep(100), off(60)}));
    QCOMPARE(f.errors, QStringList());
  }

  // "Stop" ends a file's playback at once, in the middle of a long note, with every key
  // switched off.
  void stopEndsAFileAtOnce() {
    WindowFixture f;
    f.activate();
    drop(f,
         write("long.mid",
               midiFile(
                   0, MsTicks,
                   {MidiTrack().on(0, 0, 60).on(0, 0, 64).off(2000, 0, 60).off(0, 0, 64).end()})));
    // Set up before playing starts, because the click on the play button returns only when the
    // playback is over. The stop arrives in the first wait, so the log has one piece of 250 ms out
    // of 2000 and then the sweep.
    f.waits.duringWait(1, [&] { f.postClick(f.w().playStopButton()); });
    f.click(f.w().playStopButton());
    QCOMPARE(f.take(), instrument + QStringList({on(64), on(60), sleep(250)}) + sweep());
    expectIdle(f);
  }

  // A script plays through the script interpreter, named by its file; the same path
  // opened again takes its entry anew, another one comes after it.
  void aScriptPlaysAsTheBuiltInOnesDo() {
    // A script's chord sounds in the order it is written, 60, 64, 67, unlike a chord from a MIDI
    // file. The V note lasts 720 ms and the H chord half of that.
    WindowFixture f;
    f.activate();
    const QString path = writeText("Abendlied.txt", "1V60\r\n3H60,64,67\r\n");
    openThroughDialog(f, path);
    f.click(f.w().playStopButton());
    QCOMPARE(f.take(), instrument + QStringList({NoteOnEntry(60), sleep(720), NoteOffEntry(60),
                                                 NoteOnEntry(60), NoteOnEntry(64), NoteOnEntry(67),
                                                 sleep(360), NoteOffEntry(60), NoteOffEntry(64),
                                                 NoteOffEntry(67)}));
    // Same path, new content. Opened again after zwei.mid, it must keep its place before that
    // entry, be selected, and play the new note.
    writeText("Abendlied.txt", "1H62\r\n");
    drop(f, write("zwei.mid", chordThenNote()));
    drop(f, path);
    QCOMPARE(itemsOf(f.w().melodyList()),
             builtIn + QStringList({"Abendlied.txt", QStringLiteral("Kleine Etüde")}));
    QCOMPARE(f.w().melodyList()->itemIndex(), FirstOpened);
    f.click(f.w().playStopButton());
    QCOMPARE(f.take(), instrument + QStringList({NoteOnEntry(62), sleep(360), NoteOffEntry(62)}));
    // The built-in ones play as before.
    f.chooseMelody(5);
    // Waits are counted over the fixture's whole life, so the next one is the count so far plus
    // one. The stop then ends the tune after its first note.
    f.waits.duringWait(f.waits.waitCount() + 1, [&] { f.postClick(f.w().playStopButton()); });
    f.click(f.w().playStopButton());
    QCOMPARE(f.take(), instrument + QStringList({NoteOnEntry(64), sleep(200), NoteOffEntry(64)}));
    QCOMPARE(f.errors, QStringList());
  }

  // A cancelled dialog changes nothing. Chosen while a melody plays, the dialog first
  // stops it, so that no note hangs while it is open.
  void theDialogCancelledAndDuringAPlayback() {
    WindowFixture f;
    f.activate();
    openThroughDialog(f, {});
    QCOMPARE(itemsOf(f.w().melodyList()), builtIn);
    // Still the entry selected at the start.
    QCOMPARE(f.w().melodyList()->itemIndex(), 2);

    drop(f, write("long.mid",
                  midiFile(0, MsTicks, {MidiTrack().on(0, 0, 60).off(2000, 0, 60).end()})));
    // Written before the playback starts, so that the callback below only has to open it.
    const QString next = write("next.mid", chordThenNote());
    // The shortcut is pressed from within the first wait, while note 60 sounds. The sweep right
    // after that wait in the log shows that the playback ended there.
    f.waits.duringWait(1, [&] {
      answerDialog(next);
      QTest::keyClick(f.w().melodyList(), Qt::Key_O, Qt::ControlModifier);
    });
    f.click(f.w().playStopButton());
    QCOMPARE(f.take(), instrument + QStringList({on(60), sleep(250)}) + sweep());
    // Waits for the new entry, since the dialog may be answered only after the playback has
    // returned.
    QTRY_COMPARE(itemsOf(f.w().melodyList()),
                 builtIn + QStringList({"long.mid", QStringLiteral("Kleine Etüde")}));
    QCOMPARE(f.w().melodyList()->itemIndex(), FirstOpened + 1);
    // The newly opened file does not start by itself, even though a melody was playing before.
    QCOMPARE(f.take(), QStringList());
    QCOMPARE(f.errors, QStringList());
  }

  // A file that does not open: one German message, the list and the chosen melody as
  // they were, nothing sounded.
  void aBadFileIsRefusedWithAMessage_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<Bytes>("file"); // empty name below: no file at all
    QTest::addColumn<QString>("message");
    const MidiTrack notes = MidiTrack().on(0, 0, 60).off(10, 0, 60).end();
    // Opens as it stands; the truncated and the oversized file are made from it.
    const Bytes good = midiFile(0, MsTicks, {notes});
    const auto row = [](const char* what, const QString& name, const Bytes& file,
                        const char* message) {
      QTest::newRow(what) << name << file << QString::fromUtf8(message);
    };
    row("a picture named .mid", "bild.mid", Bytes{0x89, 'P', 'N', 'G', 13, 10, 26, 10},
        "„bild.mid“ ist keine MIDI-Datei.");
    row("truncated", "kurz.mid", Bytes(good.begin(), good.end() - 4),
        "Die MIDI-Datei „kurz.mid“ ist unvollständig: sie bricht mitten ab.");
    // Data bytes with no status before them, at the very start of the track.
    row("damaged", "kaputt.mid", midiFile(0, MsTicks, {MidiTrack().raw(0, {60, 100})}),
        "Die MIDI-Datei „kaputt.mid“ ist beschädigt.");
    row("type 2", "typ2.mid", midiFile(2, MsTicks, {notes}),
        "„typ2.mid“ ist eine MIDI-Datei vom Typ 2; Sonvirel spielt die Typen 0 und 1.");
    {
      Bytes large = good;
      // The limit is 10,485,760 bytes; this is one more.
      large.resize(10 * 1024 * 1024 + 1);
      row("over 10 MB", "gross.mid", large,
          "„gross.mid“ ist größer als 10 MB und wird nicht "
          "geöffnet.");
    }
    {
      MidiTrack many;
      // Both ends are included, so the file has 100,001 notes.
      for (int i = 0; i <= 100'000; ++i)
        many.on(0, 0, 60).off(1, 0, 60);
      row("over 100,000 notes", "viel.mid", midiFile(0, MsTicks, {many}),
          "„viel.mid“ hat mehr als 100.000 Noten und wird nicht geöffnet.");
    }
    // The longest tempo, one tick to the quarter and a huge delta time: far beyond ten hours with
    // just one note.
    row("over ten hours", "lang.mid",
        midiFile(0, 1, {MidiTrack().tempo(0, 0xFFFFFF).on(0, 0, 60).off(0x0FFFFFFF, 0, 60)}),
        "„lang.mid“ dauert länger als 10 Stunden und wird nicht geöffnet.");
    row("tempo 0", "tempo.mid",
        midiFile(0, MsTicks, {MidiTrack().tempo(0, 0).on(0, 0, 60).off(1, 0, 60)}),
        "Die MIDI-Datei „tempo.mid“ gibt ein Tempo von null an.");
    row("division 0", "teilung.mid", midiFile(0, 0, {notes}),
        "Die MIDI-Datei „teilung.mid“ gibt als Zeiteinheit null an.");
    // The same channel by two counts: 9 from zero in the file, 10 in the message.
    row("percussion only", "trommel.mid",
        midiFile(0, MsTicks, {MidiTrack().on(0, 9, 38).off(10, 9, 38).end()}),
        "„trommel.mid“ enthält keine Noten, die Sonvirel spielen kann (Schlagzeug auf Kanal 10 "
        "bleibt weg).");
    // The valid first line shows that one bad line is enough to refuse the whole script.
    row("a script with a note off the keyboard", "hoch.txt",
        Bytes{'1', 'V', '6', '0', '\n', '1', 'V', '9', '9'},
        "„hoch.txt“ ist weder eine MIDI-Datei noch ein Melodie-Skript: Zeile 2 lässt sich nicht "
        "spielen.");
    row("text with no notes", "brief.txt", Bytes{'L', 'i', 'e', 'b', 'e', '\n'},
        "„brief.txt“ ist weder eine MIDI-Datei noch ein Melodie-Skript mit Noten.");
    row("an empty file", "leer", Bytes{},
        "„leer“ ist weder eine MIDI-Datei noch ein Melodie-Skript mit Noten.");
    // An empty name makes the test use the path of weg.mid, which it never writes.
    row("a file that is gone", "", Bytes{}, "„weg.mid“ gibt es nicht.");
    row("a folder", "ordner", Bytes{}, "„ordner“ ist keine Datei.");
  }
  void aBadFileIsRefusedWithAMessage() {
    QFETCH(QString, name);
    QFETCH(Bytes, file);
    QFETCH(QString, message);
    WindowFixture f;
    f.activate();
    // A good file comes first, so that the selection is not the one a new window has. A refusal
    // that reset the list or the selection would then show.
    drop(f, write("gut.mid", chordThenNote()));
    QString path;
    if (name.isEmpty())
      path = files->filePath("weg.mid");
    else if (name == "ordner")
      path = files->filePath(name), QDir(files->path()).mkdir(name);
    else
      path = write(name, file);
    drop(f, path);
    // Compares the whole list, so a second message for the same file would fail as well.
    QCOMPARE(f.errors, QStringList({message}));
    QCOMPARE(itemsOf(f.w().melodyList()), builtIn + QStringList({QStringLiteral("Kleine Etüde")}));
    QCOMPARE(f.w().melodyList()->itemIndex(), FirstOpened);
    // The list and the core each hold the chosen melody; both must stay as they were.
    QCOMPARE(f.core->melody(), FirstOpened);
    // The message is the only entry, so the refused file sent nothing to the port.
    QCOMPARE(f.take(), QStringList({"error " + message}));
  }

  // What the command line asks for: the file in the list, played once the window is
  // first active, after the volumes of that activation.
  void theStartPlaysAfterTheFirstActivation() {
    // A window with no file to play shows what an activation logs by itself. The expected log
    // starts with that, whatever it holds, and this window is gone before the second one is made.
    QStringList activation;
    {
      WindowFixture plain;
      // Drops what was logged before the activation, as the second window does below.
      plain.take();
      activation = plain.activate();
    }
    WindowFixture f;
    f.take();
    f.window->showOpenedMelody(openMelodyFile(write("start.mid", chordThenNote())));
    f.window->startPlaybackWhenReady();
    // The start has been asked for, but nothing may sound before the window is active.
    QCOMPARE(f.take(), QStringList());
    QStringList log = f.activate();
    // The playback may run within activate or only later from the event loop, so its last entry,
    // the end of note 62, is looked for in both logs. Once it is there the playback is complete,
    // and the two parts can be joined.
    QTRY_VERIFY(log.contains(off(62)) || f.log.entries.contains(off(62)));
    log += f.take();
    QCOMPARE(log, activation + instrument +
                      QStringList({on(67), on(64, 90), on(60), sleep(200), off(67), off(64),
                                   off(60), on(62, 80), sleep(200), off(62)}));
    QCOMPARE(f.errors, QStringList());
  }
};

QTEST_MAIN(OpenedMelodiesTest)
#include "test_opened_melodies.moc"
