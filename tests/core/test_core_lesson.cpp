// The lesson record as the core keeps it: each play-along that ends adds one pass, with
// the melody, the choices and the mistakes by bar; a record that cannot be written is
// shown after the result, and play-along goes on as ever.
#include "lesson/lesson_record.h"
#include "platform/application.h"
#include "support/core_fixture.h"
#include "support/guarded_test_main.h"
#include "support/test_files.h"

#include <QFile>
#include <QTest>

using namespace sonvirel;
using namespace sonvirel::test;

namespace {

// 3/4 at a quarter each: bars 1 and 2 of three notes, bar 3 of one.
const QStringList Scale{"1V60", "1V62", "1V64", "1V65", "1V67", "1V69", "1V71"};

// The pupil plays the scale, with a wrong key (66) before the G of bar 2.
void playWithAMistake(CoreFixture& f) {
  f.waits.duringAwait(1, 10, [&f] {
    for (const int note : {60, 62, 64, 65, 66, 67, 69, 71})
      f.core->playKey(static_cast<NoteNumber>(note));
  });
  f.playOrStop();
}

QString lastLine(const QStringList& log, const QString& start) {
  for (auto entry = log.rbegin(); entry != log.rend(); ++entry)
    if (entry->startsWith(start))
      return *entry;
  return {};
}

} // namespace

class CoreLessonTest : public QObject {
  Q_OBJECT

  std::unique_ptr<TestFiles> files;

private slots:
  void init() {
    application::forgetQuitRequest();
    files = std::make_unique<TestFiles>();
    files->writeScript(1, Scale);
  }
  void cleanup() { application::forgetQuitRequest(); }

  void aPassIsKept() {
    const LessonRecord record(files->filePath("data").toStdString());
    CoreFixture f(files->path(), &record);
    f.start();
    f.core->chooseMelody(0);
    PracticeChoice choice = f.core->practiceChoice();
    choice.pupil = "Anna";
    QVERIFY(!f.core->choosePractice(choice));
    f.core->setPractice(true);
    playWithAMistake(f);
    QCOMPARE(lastLine(f.take(), "result"),
             QString("result Richtig beim ersten Versuch: 6 von 7 · Zeit: 0:00"));

    const LessonRecord::Reading reading = record.read();
    QCOMPARE(reading.unreadableLines, 0);
    QCOMPARE(reading.passes.size(), std::size_t(1));
    const LessonPass& pass = reading.passes.front();
    QCOMPARE(pass.title, std::string("Unsere Heimat")); // the first in the list
    QCOMPARE(pass.pupil, std::string("Anna"));
    QCOMPARE(pass.part, std::string("Rechte Hand"));
    QCOMPARE(pass.way, std::string("Warten"));
    QCOMPARE(pass.tempoPercent, 100);
    QCOMPARE(pass.rightFirstTry, 6);
    QCOMPARE(pass.notes, 7);
    QCOMPARE(pass.mistakes, (std::vector<BarMistakes>{{2, 1}}));
    QCOMPARE(pass.pieceHash.size(), std::size_t(16));

    // The same piece again is known by the same hash; a stopped pass is not kept.
    for (const bool stop : {false, true}) {
      CoreFixture again(files->path(), &record);
      again.start();
      again.core->chooseMelody(0);
      again.core->setPractice(true);
      if (stop) {
        again.waits.duringAwait(1, 10, [&again] { again.core->stopMelody(); });
        again.playOrStop();
      } else {
        playWithAMistake(again);
      }
    }
    const std::vector<LessonPass> passes = record.read().passes;
    QCOMPARE(passes.size(), std::size_t(2));
    QCOMPARE(passes[1].pieceHash, pass.pieceHash);
    QCOMPARE(passes[1].pupil, std::string());
  }

  // A record that cannot be written: the result as ever, then why, in German; the next
  // play-along plays all the same.
  void aRecordThatCannotBeWritten() {
    const QString notAFolder = files->writeText("data", "not a folder");
    const LessonRecord record(notAFolder.toStdString());
    for (int pass = 0; pass < 2; ++pass) {
      CoreFixture f(files->path(), &record);
      f.start();
      f.core->chooseMelody(0);
      f.core->setPractice(true);
      playWithAMistake(f);
      const QStringList log = f.take();
      const QStringList end = log.mid(log.size() - 3);
      QCOMPARE(end, (QStringList{"playing off",
                                 "result Richtig beim ersten Versuch: 6 von 7 · Zeit: 0:00",
                                 "lesson problem Der Übungsverlauf kann nicht gespeichert "
                                 "werden: an Stelle des Ordners steht eine Datei (" +
                                     notAFolder + ")."}));
      QVERIFY(f.errors.isEmpty());
    }
    QCOMPARE(QFile(notAFolder).size(), qint64(12));
  }
};

GUARDED_TEST_MAIN(CoreLessonTest)
#include "test_core_lesson.moc"
