// Melody files opened through the window: "Melodie öffnen…" (Ctrl+O), a file dropped on
// the window, and the start the command line asks for; the list, the notice and the
// refusal the user sees. How the core plays an opened file is tested on the core
// (tests/core/test_core_opened_melodies.cpp), which file is refused and why with the
// player (tests/player/test_melody_file.cpp).
#include "midi_file_writer.h"
#include "platform/application.h"
#include "player/melody_file.h"
#include "support/melody_file_fixtures.h"
#include "support/test_files.h"
#include "support/window_fixture.h"
#include "window/toolkit/list_box.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <memory>

using namespace sonvirel;
using namespace sonvirel::test;

namespace {

const QStringList instrument = InstrumentEntries();

QString on(int note, int velocity = 100) { return NoteOnEntry(note, velocity); }
QString off(int note) { return NoteOffEntry(note); }
QString sleep(int ms) { return QString("sleep %1").arg(ms); }

QStringList sweep() {
  QStringList offs;
  for (int n = 36; n <= 96; ++n)
    offs << NoteOffEntry(n);
  return offs;
}

QStringList itemsOf(ListBox* list) {
  QStringList items;
  for (int i = 0; i < list->count(); ++i)
    items << list->item(i)->text();
  return items;
}

const QStringList builtIn = {"Unsere Heimat",
                             "Bilder einer Ausstellung",
                             QStringLiteral("Für Elise"),
                             "Hummelflug",
                             "Yesterday",
                             "Sound von PI"};

} // namespace

class MelodyOpeningTest : public QObject {
  Q_OBJECT

  std::unique_ptr<TestFiles> files;
  QStringList dialogFilters;

  // Answers the file dialog once it is up: chooses path, or cancels (empty). The dialog's
  // own accept() checks the choice against its file model, which reads a folder on a
  // thread of its own: accepted before the model has seen the fresh file, it opens a
  // nested "file not found" box, which nothing would answer. So the answer waits until
  // the model knows the file, and any such box is closed and the answer given again.
  void answerDialog(const QString& path) {
    auto* poll = new QTimer;
    auto chosen = std::make_shared<bool>(false);
    QObject::connect(poll, &QTimer::timeout, poll, [this, poll, path, chosen] {
      QWidget* modal = QApplication::activeModalWidget();
      if (auto* box = qobject_cast<QMessageBox*>(modal); box && *chosen) {
        box->reject();
        return;
      }
      auto* dialog = qobject_cast<QFileDialog*>(modal);
      if (!dialog)
        return;
      dialogFilters = dialog->nameFilters();
      if (path.isEmpty()) {
        poll->deleteLater();
        poll->stop();
        dialog->reject();
        return;
      }
      const QFileInfo file(path);
      if (!*chosen) {
        dialog->setDirectory(file.absolutePath());
        dialog->selectFile(file.fileName());
        *chosen = true;
      }
      const auto* model = dialog->findChild<QFileSystemModel*>();
      if (!model || !model->index(file.absoluteFilePath()).isValid())
        return;
      // As the dialog's own button does: QFileDialog::accept checks the choice. A box it
      // opens runs nested in here, and the poll answers it; the dialog then stays.
      static_cast<QDialog*>(dialog)->accept();
      if (!dialog->isVisible()) {
        poll->deleteLater();
        poll->stop();
      }
    });
    poll->start(5);
  }

  void openThroughDialog(WindowFixture& f, const QString& path) {
    answerDialog(path);
    QTest::keyClick(f.w().melodyList(), Qt::Key_O, Qt::ControlModifier);
  }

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

  void expectIdle(WindowFixture& f) {
    QVERIFY(!f.core->playbackActive());
    QCOMPARE(f.w().playStopButton()->text(), QString("Melodie spielen"));
  }

private slots:
  void initTestCase() { application::setTitle("Sonvirel"); }

  void init() { files = std::make_unique<TestFiles>(); }

  // Opened through the dialog, a file stands after the built-in entries, selected; it
  // sounds nothing until "Melodie spielen", then the core plays it.
  void theDialogOpensAFileIntoTheListChosen() {
    WindowFixture f;
    f.activate();
    openThroughDialog(f, files->write("tune.mid", chordThenNote()));
    QCOMPARE(dialogFilters,
             QStringList({"MIDI-Dateien (*.mid *.midi *.kar)", "Melodie-Skripte (*)"}));
    QCOMPARE(itemsOf(f.w().melodyList()), builtIn + QStringList({QStringLiteral("Kleine Etüde")}));
    QCOMPARE(f.w().melodyList()->itemIndex(), FirstOpened);
    QCOMPARE(f.core->melody(), FirstOpened);
    QCOMPARE(f.take(), QStringList());
    f.click(f.w().playStopButton());
    QCOMPARE(f.take(),
             instrument + QStringList({on(67), on(64, 90), on(60), sleep(200), off(67), off(64),
                                       off(60), on(62, 80), sleep(200), off(62)}));
    QCOMPARE(f.errors, QStringList());
    expectIdle(f);
  }

  // Notes outside the keyboard sound moved by octaves, and the window says so once,
  // without waiting for an answer.
  void farNotesAreToldOnceWithoutWaiting() {
    WindowFixture f;
    f.activate();
    drop(f, files->write("far.mid", farNotes()));
    QTRY_VERIFY(f.window->findChild<QMessageBox*>("movedNotesNotice"));
    auto* notice = f.window->findChild<QMessageBox*>("movedNotesNotice");
    QVERIFY(notice->isVisible() && !notice->isModal());
    QCOMPARE(f.window->findChildren<QMessageBox*>().size(), 1);
    QCOMPARE(notice->windowTitle(), QString("Sonvirel"));
    QCOMPARE(notice->text(), QStringLiteral("„far.mid“: 2 Noten außerhalb der Klaviatur (36 bis "
                                            "96) erklingen um Oktaven versetzt."));
    QCOMPARE(f.take(), QStringList());
    QCOMPARE(f.errors, QStringList());
  }

  // An opened file is named in the list by its track name, else its file's name; the
  // same path opened again takes its entry anew, another one comes after it.
  void theListNamesOpenedFilesAndTakesTheSamePathAnew() {
    WindowFixture f;
    f.activate();
    const QString path = files->writeText("Abendlied.txt", "1V60\r\n3H60,64,67\r\n");
    openThroughDialog(f, path);
    QCOMPARE(itemsOf(f.w().melodyList()), builtIn + QStringList({"Abendlied.txt"}));
    files->writeText("Abendlied.txt", "1H62\r\n");
    drop(f, files->write("zwei.mid", chordThenNote()));
    drop(f, path);
    QCOMPARE(itemsOf(f.w().melodyList()),
             builtIn + QStringList({"Abendlied.txt", QStringLiteral("Kleine Etüde")}));
    QCOMPARE(f.w().melodyList()->itemIndex(), FirstOpened);
    QCOMPARE(f.core->melody(), FirstOpened);
    QCOMPARE(f.take(), QStringList());
    QCOMPARE(f.errors, QStringList());
  }

  // A cancelled dialog changes nothing. Chosen while a melody plays, the dialog first
  // stops it, so that no note hangs while it is open.
  void theDialogCancelledAndDuringAPlayback() {
    WindowFixture f;
    f.activate();
    openThroughDialog(f, {});
    QCOMPARE(itemsOf(f.w().melodyList()), builtIn);
    QCOMPARE(f.w().melodyList()->itemIndex(), 2);

    drop(f, files->write("long.mid",
                         midiFile(0, MsTicks, {MidiTrack().on(0, 0, 60).off(2000, 0, 60).end()})));
    const QString next = files->write("next.mid", chordThenNote());
    f.waits.duringWait(1, [&] {
      answerDialog(next);
      QTest::keyClick(f.w().melodyList(), Qt::Key_O, Qt::ControlModifier);
    });
    f.click(f.w().playStopButton());
    QCOMPARE(f.take(), instrument + QStringList({on(60), sleep(250)}) + sweep());
    QTRY_COMPARE(itemsOf(f.w().melodyList()),
                 builtIn + QStringList({"long.mid", QStringLiteral("Kleine Etüde")}));
    QCOMPARE(f.w().melodyList()->itemIndex(), FirstOpened + 1);
    QCOMPARE(f.take(), QStringList());
    QCOMPARE(f.errors, QStringList());
  }

  // A file that does not open: its message reported, the list and the chosen melody as
  // they were, nothing sounded.
  void aBadFileIsReportedAndTheListStaysAsItWas() {
    WindowFixture f;
    f.activate();
    drop(f, files->write("gut.mid", chordThenNote()));
    drop(f, files->write("bild.mid", Bytes{0x89, 'P', 'N', 'G', 13, 10, 26, 10}));
    const QString message = QStringLiteral("„bild.mid“ ist keine MIDI-Datei.");
    QCOMPARE(f.errors, QStringList({message}));
    QCOMPARE(itemsOf(f.w().melodyList()), builtIn + QStringList({QStringLiteral("Kleine Etüde")}));
    QCOMPARE(f.w().melodyList()->itemIndex(), FirstOpened);
    QCOMPARE(f.core->melody(), FirstOpened);
    QCOMPARE(f.take(), QStringList({"error " + message}));
  }

  // What the command line asks for: the file in the list, played once the window is
  // first active, after the volumes of that activation, and once the output sounds what
  // it is sent (not while the synthesizer still loads, which would keep the first notes
  // and then play them at once).
  void theStartPlaysAfterTheFirstActivation_data() {
    QTest::addColumn<bool>("outputLoading");
    QTest::newRow("output ready") << false;
    QTest::newRow("output still loading") << true;
  }
  void theStartPlaysAfterTheFirstActivation() {
    QFETCH(bool, outputLoading);
    QStringList activation;
    {
      WindowFixture plain;
      plain.take();
      activation = plain.activate();
    }
    WindowFixture f;
    f.take();
    f.midi.ready = !outputLoading;
    f.window->showOpenedMelody(openMelodyFile(files->write("start.mid", chordThenNote())));
    f.window->startPlaybackWhenReady();
    QCOMPARE(f.take(), QStringList());
    QStringList log = f.activate();
    if (outputLoading) {
      QTest::qWait(200);
      log += f.take();
      QCOMPARE(log, activation);
      f.midi.ready = true;
    }
    QTRY_VERIFY(log.contains(off(62)) || f.log.entries.contains(off(62)));
    log += f.take();
    QCOMPARE(log, activation + instrument +
                      QStringList({on(67), on(64, 90), on(60), sleep(200), off(67), off(64),
                                   off(60), on(62, 80), sleep(200), off(62)}));
    QCOMPARE(f.errors, QStringList());
  }
};

QTEST_MAIN(MelodyOpeningTest)
#include "test_melody_opening.moc"
