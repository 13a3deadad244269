// The lesson record on disk: what is written reads back, two programs appending at once
// keep every line, a damaged or foreign file keeps its lines and gets the new pass after
// them, and a folder that cannot be written says so in German and loses nothing.
#include "lesson/lesson_record.h"
#include "lesson/record_line.h"
#include "support/test_files.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace sonvirel;
using test::TestFiles;

namespace {

LessonPass pass(int n) {
  return {"2027-01-05 16:30:" + std::string(n % 60 < 10 ? "0" : "") + std::to_string(n % 60),
          "Für Elise",
          "0123456789abcdef",
          "Anna",
          "Rechte Hand",
          "Warten",
          100,
          std::nullopt,
          n % 20,
          20,
          60000 + n,
          {{3, 1}, {7, 2}}};
}

QByteArray fileBytes(const std::filesystem::path& path) {
  QFile file(QString::fromStdString(path.string()));
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

const QByteArray Header = QByteArray(RecordHeader.data(), RecordHeader.size()) + "\n";

// Runs what in a child process, as the user nobody where the test runs as root (root
// writes where a user may not); returns what it wrote to its pipe.
std::string inChildAsUser(const std::function<std::string()>& what) {
  int pipeEnds[2];
  if (::pipe(pipeEnds) != 0)
    qFatal("no pipe");
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(pipeEnds[0]);
    if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
      ::_exit(3);
    const std::string said = what();
    const ssize_t written = ::write(pipeEnds[1], said.data(), said.size());
    ::_exit(written == static_cast<ssize_t>(said.size()) ? 0 : 4);
  }
  ::close(pipeEnds[1]);
  std::string said;
  char buffer[512];
  for (ssize_t n; (n = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
    said.append(buffer, static_cast<std::size_t>(n));
  ::close(pipeEnds[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
    qFatal("the child failed: %d", status);
  return said;
}

} // namespace

class LessonRecordTest : public QObject {
  Q_OBJECT

private slots:
  // Every field as it went in, texts a spreadsheet must not misread among them; line
  // breaks in a name turn into spaces, so that a pass is one line.
  void roundTrip() {
    TestFiles files;
    const LessonRecord record(files.path().toStdString());
    LessonPass odd = pass(1);
    odd.title = "Sonate, \"quasi una fantasia\" – 1. Satz";
    odd.pieceHash = "fedcba9876543210";
    odd.pupil = "=HYPERLINK(\"x\")";
    odd.part = "'Klavier' rechts";
    odd.way = "Im Takt";
    odd.tempoPercent = 60;
    odd.bars = PracticeChoice::BarRange{7, 8};
    odd.mistakes = {};
    LessonPass broken = pass(2);
    broken.pupil = "Anna\nund Ben";
    for (const LessonPass& p : {pass(0), odd, broken})
      QCOMPARE(QString::fromStdString(record.append(p)), QString());

    const LessonRecord::Reading reading = record.read();
    broken.pupil = "Anna und Ben";
    QCOMPARE(reading.passes, (std::vector<LessonPass>{pass(0), odd, broken}));
    QCOMPARE(reading.unreadableLines, 0);
    QCOMPARE(reading.problem, std::string());
    const QByteArray bytes = fileBytes(record.file());
    QVERIFY(bytes.startsWith(Header));
    QCOMPARE(bytes.count('\n'), 4);
    // A formula is marked as text, the way spreadsheets mark it.
    QVERIFY(bytes.contains(",\"'=HYPERLINK(\"\"x\"\")\","));
  }

  // Two programs (two processes) appending at the same time: one header, every line
  // whole and read back, each program's in its own order.
  void twoProgramsAppendingAtOnce() {
    TestFiles files;
    const LessonRecord record(files.path().toStdString());
    constexpr int Each = 300;
    pid_t children[2];
    for (int c = 0; c < 2; ++c) {
      children[c] = ::fork();
      if (children[c] == 0) {
        for (int i = 0; i < Each; ++i) {
          LessonPass p = pass(i);
          p.pupil = c == 0 ? "Anna" : "Ben";
          if (!record.append(p).empty())
            ::_exit(1);
        }
        ::_exit(0);
      }
    }
    for (const pid_t child : children) {
      int status = 0;
      ::waitpid(child, &status, 0);
      QVERIFY(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    const LessonRecord::Reading reading = record.read();
    QCOMPARE(reading.unreadableLines, 0);
    QCOMPARE(int(reading.passes.size()), 2 * Each);
    for (const char* pupil : {"Anna", "Ben"}) {
      int next = 0;
      for (const LessonPass& p : reading.passes)
        if (p.pupil == pupil)
          QCOMPARE(p.ms, 60000 + next++);
      QCOMPARE(next, Each);
    }
    QCOMPARE(fileBytes(record.file()).count(Header.trimmed()), 1);
  }

  void damagedFileKeepsItsLines_data() {
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<int>("readable");
    QTest::addColumn<int>("unreadable");
    QTest::addColumn<QByteArray>("between"); // what the append puts before the new line
    const QByteArray good = QByteArray::fromStdString(recordLine(pass(5))) + "\n";
    // A crash in the middle of a write leaves a line without its end.
    QTest::newRow("line cut short") << Header + good + good.left(30) << 1 << 1 << QByteArray("\n");
    QTest::newRow("bytes that are no text")
        << Header + good + QByteArray("\xff\xfe\x00\x01 binary\x80\n", 13) + good << 2 << 1
        << QByteArray();
    QTest::newRow("a field too few") << Header + good.left(good.lastIndexOf(',')) + "\n"
                                     << 0 << 1 << QByteArray();
    QTest::newRow("foreign file") << QByteArray("Name;Alter\nAnna;9\nBen;11") << 0 << 3
                                  << QByteArray("\n");
    QTest::newRow("empty file") << QByteArray() << 0 << 0 << QByteArray();
  }
  void damagedFileKeepsItsLines() {
    QFETCH(QByteArray, before);
    QFETCH(int, readable);
    QFETCH(int, unreadable);
    QFETCH(QByteArray, between);
    TestFiles files;
    const LessonRecord record(files.path().toStdString());
    files.writeText(LessonRecord::FileName, before);

    const LessonRecord::Reading first = record.read();
    QCOMPARE(int(first.passes.size()), readable);
    QCOMPARE(first.unreadableLines, unreadable);

    QCOMPARE(QString::fromStdString(record.append(pass(9))), QString());
    const QByteArray after = fileBytes(record.file());
    // Every byte there was stays where it was; the new pass follows on a line of its own.
    const QByteArray expected = (before.isEmpty() ? Header : before + between) +
                                QByteArray::fromStdString(recordLine(pass(9))) + "\n";
    QCOMPARE(after, expected);
    const LessonRecord::Reading second = record.read();
    QCOMPARE(int(second.passes.size()), readable + 1);
    QCOMPARE(second.passes.back(), pass(9));
    QCOMPARE(second.unreadableLines, unreadable);
  }

  void unreadableSaidInGerman() {
    QCOMPARE(
        unreadableLinesText(1),
        std::string(
            "1 Zeile des Übungsverlaufs ist nicht lesbar; sie bleibt unverändert in der Datei."));
    QCOMPARE(
        unreadableLinesText(3),
        std::string("3 Zeilen des Übungsverlaufs sind nicht lesbar; sie bleiben unverändert in "
                    "der Datei."));
  }

  // A folder the user may not write: a German message, and the record as it was.
  void readOnlyFolder_data() {
    QTest::addColumn<bool>("existing");
    QTest::newRow("record there") << true;
    QTest::newRow("no record yet") << false;
  }
  void readOnlyFolder() {
    QFETCH(bool, existing);
    TestFiles files;
    const QString folder = files.filePath("sonvirel");
    QVERIFY(QDir().mkdir(folder));
    const LessonRecord record(folder.toStdString());
    if (existing)
      QCOMPARE(QString::fromStdString(record.append(pass(1))), QString());
    const QByteArray before = fileBytes(record.file());
    QCOMPARE(::chmod(QFile::encodeName(files.path()).constData(), 0755), 0);
    QCOMPARE(::chmod(QFile::encodeName(folder).constData(), 0555), 0);
    if (existing)
      QCOMPARE(::chmod(record.file().c_str(), 0444), 0);

    const std::string said = inChildAsUser([&record] { return record.append(pass(2)); });
    QCOMPARE(QString::fromStdString(said),
             QString("Der Übungsverlauf kann nicht gespeichert werden: keine Schreibrechte (%1).")
                 .arg(QString::fromStdString(record.file().string())));
    QCOMPARE(fileBytes(record.file()), before);
    QCOMPARE(::chmod(QFile::encodeName(folder).constData(), 0755), 0);
  }

  // A folder that cannot be made, for a file standing in its place.
  void fileInPlaceOfTheFolder() {
    TestFiles files;
    const QString folder = files.writeText("sonvirel", "not a folder");
    const LessonRecord record(folder.toStdString());
    QCOMPARE(QString::fromStdString(record.append(pass(1))),
             QString("Der Übungsverlauf kann nicht gespeichert werden: an Stelle des Ordners "
                     "steht eine Datei (%1).")
                 .arg(folder));
    QCOMPARE(fileBytes(folder.toStdString()), QByteArray("not a folder"));
  }

  // Where no folder is known nothing is written, least of all beside the program.
  void noFolder() {
    const LessonRecord record{std::filesystem::path()};
    QCOMPARE(QString::fromStdString(record.append(pass(1))),
             QString("Der Übungsverlauf kann nicht gespeichert werden: weder XDG_DATA_HOME noch "
                     "HOME nennt einen Ordner."));
    QVERIFY(!QFile::exists(LessonRecord::FileName));
    QCOMPARE(record.read().passes.size(), std::size_t(0));
  }

  void folderFromTheEnvironment_data() {
    QTest::addColumn<QByteArray>("dataHome");
    QTest::addColumn<QByteArray>("home");
    QTest::addColumn<QString>("folder");
    QTest::newRow("XDG_DATA_HOME") << QByteArray("/d") << QByteArray("/h") << "/d/sonvirel";
    QTest::newRow("home") << QByteArray() << QByteArray("/h") << "/h/.local/share/sonvirel";
    QTest::newRow("relative ignored")
        << QByteArray("rel") << QByteArray("/h") << "/h/.local/share/sonvirel";
    QTest::newRow("neither") << QByteArray() << QByteArray() << QString();
  }
  void folderFromTheEnvironment() {
    QFETCH(QByteArray, dataHome);
    QFETCH(QByteArray, home);
    QFETCH(QString, folder);
    const QByteArray oldData = qgetenv("XDG_DATA_HOME"), oldHome = qgetenv("HOME");
    qputenv("XDG_DATA_HOME", dataHome);
    qputenv("HOME", home);
    const std::filesystem::path found = lessonRecordFolder();
    qputenv("XDG_DATA_HOME", oldData);
    qputenv("HOME", oldHome);
    QCOMPARE(QString::fromStdString(found.string()), folder);
  }
};

QTEST_GUILESS_MAIN(LessonRecordTest)
#include "test_lesson_record.moc"
