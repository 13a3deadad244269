// What the window adds to the lesson: the result line with its bars, the offered passage
// that a click (or F4) turns into a loop played along, a record that cannot be written
// said once a run, and the history window "Übungsverlauf" with its pupils, its chart and
// its bars, reached by the keyboard.
#include "lesson/lesson_record.h"
#include "lesson/record_line.h"
#include "support/guarded_test_main.h"
#include "support/test_files.h"
#include "support/window_fixture.h"
#include "window/history_chart.h"
#include "window/history_window.h"
#include "window/lesson_offer.h"
#include "window/practice_panel.h"
#include "window/toolkit/key_shape.h"
#include "window/toolkit/popup_menu.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

using namespace sonvirel;
using namespace sonvirel::test;

namespace {

// 3/4 at a quarter each: bars 1 and 2 of three notes, bar 3 of one.
const QStringList Scale{"1V60", "1V62", "1V64", "1V65", "1V67", "1V69", "1V71"};

int awaitsIn(const CallLog& log) {
  return static_cast<int>(std::count_if(log.entries.begin(), log.entries.end(),
                                        [](const QString& e) { return e.startsWith("await"); }));
}

// The scale played with a wrong key (66) in bar 2, before its G, from the next await on.
void playWithAMistake(WindowFixture& f) {
  f.waits.duringAwait(awaitsIn(f.log) + 1, 10, [&f] {
    for (const int note : {60, 62, 64, 65, 66, 67, 69, 71})
      f.core->playKey(static_cast<NoteNumber>(note));
  });
  f.click(f.w().playStopButton());
}

LessonPass pass(const std::string& hash, std::string when, std::string pupil, int right,
                std::vector<BarMistakes> mistakes) {
  return {std::move(when),
          "Unsere Heimat",
          hash,
          std::move(pupil),
          "Rechte Hand",
          "Warten",
          100,
          {},
          right,
          10,
          30000,
          std::move(mistakes)};
}

} // namespace

class LessonWindowTest : public QObject {
  Q_OBJECT

  std::unique_ptr<TestFiles> files;

  static void startPlayingAlong(WindowFixture& f) {
    f.activate();
    f.chooseMelody(0);
    f.core->setPractice(true);
    f.take();
  }

private slots:
  void init() {
    files = std::make_unique<TestFiles>();
    files->writeScript(1, Scale);
  }

  void theOfferedPassageIsPlayedAlongWithAClick_data() {
    QTest::addColumn<bool>("byKey");
    QTest::newRow("click") << false;
    QTest::newRow("F4") << true;
  }
  void theOfferedPassageIsPlayedAlongWithAClick() {
    QFETCH(bool, byKey);
    const LessonRecord record(files->filePath("data").toStdString());
    WindowFixture f(files->path(), &record);
    startPlayingAlong(f);
    auto* offer = f.window->findChild<LessonOffer*>("lessonOffer");
    QVERIFY(offer && offer->isHidden());
    playWithAMistake(f);
    QCOMPARE(f.w().frequencyReadout()->text(),
             QString("Richtig beim ersten Versuch: 6 von 7 · Zeit: 0:00 · Fehler in Takt 2"));
    QVERIFY(offer->isVisible());
    QCOMPARE(offer->text(), QString("Takt 2 üben?"));
    QCOMPARE(offer->accessibleName(), QString("Takt 2 üben?"));
    QCOMPARE(offer->geometry().bottom(), 19); // above the keys
    f.core->setPractice(false);

    // The loop's pass: its first note is the F of bar 2; a stop ends it.
    QList<int> firstMarked;
    f.waits.duringAwait(awaitsIn(f.log) + 1, 10, [&] {
      for (int note = 36; note <= 96; ++note)
        if (f.w().key(note)->nextMarked())
          firstMarked << note;
      f.core->stopMelody();
    });
    if (byKey) {
      // A button's shortcut clicks it a moment later, as it shows the press.
      QTest::keyClick(f.w().keyboard(), LessonOffer::Key);
      QTRY_VERIFY(offer->isHidden());
    } else {
      f.click(offer);
    }
    QCOMPARE(firstMarked, QList<int>{65});
    QCOMPARE(f.core->practiceChoice().loop, (PracticeChoice::BarRange{2, 2}));
    QVERIFY(f.core->practice());
    QVERIFY(f.w().popupMenu()->item("playAlong")->action->isChecked());
    QVERIFY(offer->isHidden());
    QVERIFY(f.errors.isEmpty());
    QCOMPARE(record.read().passes.size(), std::size_t(1));
  }

  // A pass without mistakes offers nothing, and takes an earlier offer away.
  void noMistakesNoOffer() {
    WindowFixture f(files->path());
    startPlayingAlong(f);
    playWithAMistake(f);
    auto* offer = f.window->findChild<LessonOffer*>("lessonOffer");
    QVERIFY(offer->isVisible());
    f.waits.duringAwait(awaitsIn(f.log) + 1, 10, [&f] {
      for (const int note : {60, 62, 64, 65, 67, 69, 71})
        f.core->playKey(static_cast<NoteNumber>(note));
    });
    f.click(f.w().playStopButton());
    QCOMPARE(f.w().frequencyReadout()->text(),
             QString("Richtig beim ersten Versuch: 7 von 7 · Zeit: 0:00"));
    QVERIFY(offer->isHidden());
  }

  // A record that cannot be written: a German box once a run, the result as ever.
  void aRecordThatCannotBeWrittenIsSaidOnce() {
    const QString notAFolder = files->writeText("data", "not a folder");
    const LessonRecord record(notAFolder.toStdString());
    WindowFixture f(files->path(), &record);
    startPlayingAlong(f);
    for (int pass = 0; pass < 2; ++pass) {
      playWithAMistake(f);
      QVERIFY(f.w().frequencyReadout()->text().startsWith("Richtig beim ersten Versuch: 6 von 7"));
    }
    const QList<QMessageBox*> boxes = f.window->findChildren<QMessageBox*>("lessonProblem");
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes.front()->windowTitle(), QString("Sonvirel"));
    QCOMPARE(boxes.front()->text(),
             "Der Übungsverlauf kann nicht gespeichert werden: an Stelle des Ordners steht eine "
             "Datei (" +
                 notAFolder + ").");
    QVERIFY(f.errors.isEmpty());
  }

  // Several pupils on one computer: the name set stays when another piece is chosen, even
  // one that another pupil practised last, so each pass is kept under the right name.
  void thePupilStaysFromPieceToPiece() {
    WindowFixture f(files->path());
    f.activate();
    const auto setPupil = [&f](const QString& name) {
      f.w().popupMenu()->item("practiceOpen")->action->trigger();
      auto* panel = f.window->findChild<PracticePanel*>("practicePanel");
      QVERIFY(panel);
      panel->findChild<QLineEdit*>("practicePupil")->setText(name);
      f.click(panel->findChild<QPushButton*>("practiceApply"));
    };
    f.chooseMelody(0);
    setPupil("Anna");
    f.chooseMelody(1);
    QCOMPARE(f.core->practiceChoice().pupil, std::string("Anna"));
    setPupil("Ben");
    f.chooseMelody(0); // Anna's piece, as the memory keeps it
    QCOMPARE(f.core->practiceChoice().pupil, std::string("Ben"));
  }

  void theHistoryWindow() {
    TestFiles data;
    const LessonRecord record(data.path().toStdString());
    WindowFixture f(files->path(), &record);
    f.activate();
    f.chooseMelody(0);
    const std::string hash = f.core->chosenPiece().hash;
    for (const LessonPass& p :
         {pass(hash, "2027-01-04 16:00:00", "Anna", 5, {{3, 2}}),
          pass(hash, "2027-01-05 16:00:00", "Ben", 7, {{2, 1}, {3, 1}}),
          pass(hash, "2027-01-05 17:00:00", "", 9, {}),
          pass("00000000000000ff", "2027-01-06 16:00:00", "Cleo", 1, {{9, 9}})})
      QCOMPARE(QString::fromStdString(record.append(p)), QString());
    {
      QFile file(QString::fromStdString(record.file().string()));
      QVERIFY(file.open(QIODevice::Append));
      file.write("2027-01-07 16:00:00,Unsere Hei");
    }

    f.w().popupMenu()->item("lessonHistoryOpen")->action->trigger();
    auto* history = f.window->findChild<HistoryWindow*>("lessonHistory");
    QVERIFY(history && history->isVisible());
    QCOMPARE(history->windowTitle(), QString("Übungsverlauf – Unsere Heimat"));
    auto* pupil = history->findChild<QComboBox*>("historyPupil");
    QStringList pupils;
    for (int i = 0; i < pupil->count(); ++i)
      pupils << pupil->itemText(i);
    QCOMPARE(pupils, (QStringList{"Alle", "Ohne Namen", "Anna", "Ben"}));
    auto* note = history->findChild<QLabel*>("historyNote");
    QCOMPARE(note->text(), QString("1 Zeile des Übungsverlaufs ist nicht lesbar; sie bleibt "
                                   "unverändert in der Datei."));
    HistoryChart* chart = history->chart();
    QCOMPARE(chart->accessibleDescription(),
             QString("4.1.: 50 % richtig beim ersten Versuch, Tempo 100 %, 1 Übung; "
                     "5.1.: 80 % richtig beim ersten Versuch, Tempo 100 %, 2 Übungen"));
    auto* bars = history->findChild<QListWidget*>("historyTroubleBars");
    QCOMPARE(bars->item(0)->text(), QString("Takt 3: in 2 Übungen falsch, 3 Fehler insgesamt"));
    QCOMPARE(bars->count(), 2);

    // By keyboard: the chart has the focus, the arrows pick a day; Tab goes on to the bars.
    QCOMPARE(history->focusWidget(), chart);
    QCOMPARE(chart->pickedDay(), 1);
    QTest::keyClick(chart, Qt::Key_Left);
    QCOMPARE(chart->pickedDay(), 0);
    QCOMPARE(chart->toolTip(),
             QString("4.1.: 50 % richtig beim ersten Versuch, Tempo 100 %, 1 Übung"));
    QTest::keyClick(chart, Qt::Key_Tab);
    QCOMPARE(history->focusWidget(), bars);

    // One pupil: Ben's pass alone.
    pupil->setCurrentIndex(pupil->findText("Ben"));
    QCOMPARE(chart->accessibleDescription(),
             QString("5.1.: 70 % richtig beim ersten Versuch, Tempo 100 %, 1 Übung"));
    QCOMPARE(bars->item(0)->text(), QString("Takt 2: in 1 Übung falsch, 1 Fehler"));
    pupil->setCurrentIndex(pupil->findText("Ohne Namen"));
    QCOMPARE(bars->item(0)->text(), QString("Keine Fehler aufgezeichnet."));

    // A pass played while it is open shows at once, with its mistake in bar 2.
    pupil->setCurrentIndex(pupil->findText("Alle"));
    f.core->setPractice(true);
    playWithAMistake(f);
    QTRY_COMPARE(bars->item(1)->text(), QString("Takt 2: in 2 Übungen falsch, 2 Fehler insgesamt"));

    // Opened again it reads the record afresh, keeps the pupil, and says the damage no more.
    pupil->setCurrentIndex(pupil->findText("Anna"));
    QTest::keyClick(history, Qt::Key_Escape);
    QVERIFY(!history->isVisible());
    f.w().popupMenu()->item("lessonHistoryOpen")->action->trigger();
    QCOMPARE(pupil->currentText(), QString("Anna"));
    QVERIFY(note->isHidden());
  }
};

GUARDED_TEST_MAIN(LessonWindowTest)
#include "test_lesson_window.moc"
