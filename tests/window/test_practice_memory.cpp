// The practice choices kept per piece: each read back as it was kept, the others left
// alone, and a file that is damaged, huge or no file at all neither used nor lost.
#include "window/practice_memory.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>

using namespace sonvirel;

// Drives PracticeMemory on files in temporary folders and then looks at those files directly, past
// the class itself. Two builders supply choices, same() compares what comes back, and contents()
// and piecesIn() show what is on disk. Most tests are pairs: a _data method fills named rows and
// its partner fetches one row per run, which is why PracticeChoice has to be a metatype. Each run
// makes its own folder, so no test depends on another or on their order.
Q_DECLARE_METATYPE(sonvirel::PracticeChoice)

namespace {

// Together with tracked() this sets each field that same() compares to something other than its
// default. The umlaut in the pupil's name checks that text beyond ASCII survives the file.
PracticeChoice looping() {
  PracticeChoice c;
  c.tempoPercent = 50;
  c.loop = PracticeChoice::BarRange{5, 8};
  c.countIn = true;
  c.pupil = "Anna Müller";
  return c;
}

PracticeChoice tracked() {
  PracticeChoice c;
  c.way = PracticeChoice::Way::InTime;
  c.hand = PracticeChoice::Hand::Track;
  c.track = "Klavier links „Bass“";
  c.silentRest = true;
  c.metronome = true;
  c.tempoPercent = 200;
  return c;
}

// A field added to PracticeChoice has to be added here too, or its loss on the way through the
// file would go unnoticed by these tests.
bool same(const PracticeChoice& a, const PracticeChoice& b) {
  return a.tempoPercent == b.tempoPercent && a.loop == b.loop && a.countIn == b.countIn &&
         a.metronome == b.metronome && a.way == b.way && a.hand == b.hand && a.track == b.track &&
         a.silentRest == b.silentRest && a.pupil == b.pupil;
}

// "(none)" keeps a file that cannot be opened apart from an empty one. The "empty" row needs this:
// its moved copy must be there and hold zero bytes.
QByteArray contents(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(none)");
}

// Bytes that do not parse give an empty object here, so a lookup in the result yields an undefined
// value and the comparison fails.
QJsonObject piecesIn(const QString& path) {
  return QJsonDocument::fromJson(contents(path)).object().value("pieces").toObject();
}

// The file closes as f goes out of scope, so the bytes are on disk before a PracticeMemory reads
// them.
void write(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  QVERIFY(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}

} // namespace

class PracticeMemoryTest : public QObject {
  Q_OBJECT

private slots:
  void eachChoiceReadsBackAsKept_data() {
    QTest::addColumn<PracticeChoice>("choice");
    QTest::newRow("the first choice") << PracticeChoice{};
    QTest::newRow("a slow loop with count-in and a name") << looping();
    QTest::newRow("a track in time, the rest silent") << tracked();
    // Both names are exactly at their limits and must still be kept. The rows for entries that do
    // not read go one character past the same constants.
    PracticeChoice longest = tracked();
    longest.pupil = std::string(PracticeMemory::LongestPupilName, 'x');
    longest.track = std::string(PracticeMemory::LongestTrackName, 'y');
    QTest::newRow("the longest name and track name") << longest;
  }
  void eachChoiceReadsBackAsKept() {
    QFETCH(PracticeChoice, choice);
    QTemporaryDir dir;
    // A folder not there yet is made.
    const PracticeMemory memory(dir.filePath("sonvirel/practice.json"));
    // No file and no folder exist yet: that counts as nothing kept.
    QVERIFY(!memory.recall("melody:Für Elise"));
    QVERIFY(memory.remember("melody:Für Elise", choice));
    const std::optional<PracticeChoice> back = memory.recall("melody:Für Elise");
    QVERIFY(back);
    QVERIFY(same(*back, choice));
    QVERIFY(!memory.recall("melody:Yesterday"));
  }

  // A second program keeping its own piece meanwhile loses nothing, nor does this one.
  void rememberingOnePieceKeepsTheOthers() {
    QTemporaryDir dir;
    const QString file = dir.filePath("practice.json");
    // Both objects exist before either writes. The file goes from "a" to "a, b", and then "a" is
    // replaced: if the first object wrote back only what it knew from its own first write, "b"
    // would be gone here.
    const PracticeMemory one(file), other(file);
    QVERIFY(one.remember("a", looping()));
    QVERIFY(other.remember("b", tracked()));
    QVERIFY(one.remember("a", PracticeChoice{}));
    QVERIFY(same(*one.recall("a"), PracticeChoice{}));
    QVERIFY(same(*one.recall("b"), tracked()));
  }

  // An entry that is not a choice is not used, and stays until its piece is kept anew.
  void anEntryThatDoesNotReadIsNotUsedAndStays_data() {
    QTest::addColumn<QJsonValue>("entry");
    const QJsonObject good{{"tempoPercent", 50},  {"countIn", false}, {"metronome", false},
                           {"way", "waiting"},    {"hand", "right"},  {"track", ""},
                           {"silentRest", false}, {"pupil", ""}};
    // Each row starts from the same complete entry and changes one field, so that field alone can
    // be the reason for refusing it. For "loop", which the entry lacks, insert() adds it.
    const auto with = [good](const char* field, QJsonValue value) {
      QJsonObject entry = good;
      entry.insert(field, value);
      return QJsonValue(entry);
    };
    QJsonObject missing = good;
    missing.remove("metronome");
    QTest::newRow("not an object") << QJsonValue(17);
    QTest::newRow("a field missing") << QJsonValue(missing);
    QTest::newRow("tempo as text") << with("tempoPercent", "50");
    QTest::newRow("tempo not whole") << with("tempoPercent", 50.5);
    // 1e300 is a whole number as a double, so a check for fractions alone lets it pass; converting
    // it to int without a range check is undefined in C++.
    QTest::newRow("tempo beyond any int") << with("tempoPercent", 1e300);
    QTest::newRow("a hand there is not") << with("hand", "third");
    QTest::newRow("a way there is not") << with("way", 1);
    QTest::newRow("a loop of one bar") << with("loop", QJsonArray{5});
    QTest::newRow("a loop of text") << with("loop", "5-8");
    QTest::newRow("a name longer than the panel takes")
        << with("pupil", QString(PracticeMemory::LongestPupilName + 1, 'x'));
    QTest::newRow("a track name far too long")
        << with("track", QString(PracticeMemory::LongestTrackName + 1, 'x'));
  }
  void anEntryThatDoesNotReadIsNotUsedAndStays() {
    QFETCH(QJsonValue, entry);
    QTemporaryDir dir;
    const QString file = dir.filePath("practice.json");
    // The exact bytes are held on to, so the comparison after recall() shows that reading changed
    // nothing, not even the layout.
    const QByteArray before =
        QJsonDocument(QJsonObject{{"version", 1}, {"pieces", QJsonObject{{"bad", entry}}}})
            .toJson();
    write(file, before);
    const PracticeMemory memory(file);
    QVERIFY(!memory.recall("bad"));
    QCOMPARE(contents(file), before);
    QVERIFY(memory.remember("other", looping()));
    // Keeping another piece has rewritten the file, so now the entry's value is compared instead
    // of the bytes.
    QCOMPARE(piecesIn(file).value("bad"), entry);
    QVERIFY(!memory.recall("bad"));
    QVERIFY(same(*memory.recall("other"), looping()));
    QVERIFY(memory.remember("bad", tracked()));
    QVERIFY(same(*memory.recall("bad"), tracked()));
  }

  // Set aside whole, never overwritten: what the user had is still there.
  void aFileThatDoesNotReadIsSetAsideNotLost_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("cut short") << QByteArray("{\"version\":1,\"pieces\":{\"a\":{\"tempo");
    // The length is given because the first byte is a zero: without it QByteArray would stop there
    // and this row would repeat the empty one.
    QTest::newRow("not JSON") << QByteArray("\x00\xff\xfe binary", 10);
    QTest::newRow("a list") << QByteArray("[1,2,3]");
    QTest::newRow("no pieces") << QByteArray("{\"version\":1}");
    // Well-formed JSON with a "pieces" object, so only its size, a little over 2 MB, can be the
    // reason for not using it.
    QTest::newRow("over 1 MB") << QByteArray("{\"version\":1,\"pieces\":{}, \"x\":\"") +
                                      QByteArray(1 << 21, 'x') + "\"}";
  }
  void aFileThatDoesNotReadIsSetAsideNotLost() {
    QFETCH(QByteArray, bytes);
    QTemporaryDir dir;
    const QString file = dir.filePath("practice.json");
    write(file, bytes);
    // The first name for a file set aside is already taken, so the new one has to go to
    // ".damaged-2" and leave the older one as it was.
    write(file + ".damaged", "kept from before");
    const PracticeMemory memory(file);
    QVERIFY(!memory.recall("a"));
    QCOMPARE(contents(file + ".damaged"), QByteArray("kept from before"));
    QCOMPARE(contents(file + ".damaged-2"), bytes);
    // Keeping a choice afterwards starts a new file under the usual name and does not touch the
    // copy set aside.
    QVERIFY(memory.remember("a", looping()));
    QVERIFY(same(*memory.recall("a"), looping()));
    QCOMPARE(contents(file + ".damaged-2"), bytes);
  }

  // No file to read: a folder or a pipe in its place is left where it is, and nothing
  // waits on the pipe.
  void somethingElseInItsPlaceIsLeftAlone() {
    QTemporaryDir dir;
    const QString pipe = dir.filePath("pipe.json");
    // Opening a pipe for plain reading blocks until someone writes to it, and nobody does here: a
    // recall() that opened it that way would hang the test.
    QCOMPARE(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const PracticeMemory throughPipe(pipe);
    QVERIFY(!throughPipe.recall("a"));
    QVERIFY(QFile::exists(pipe + ".damaged"));

    const QString folder = dir.filePath("folder.json");
    // The folder is not empty, so finding "inside" under the new name shows that it was moved
    // whole.
    QVERIFY(QDir().mkpath(folder + "/inside"));
    const PracticeMemory inFolder(folder);
    QVERIFY(!inFolder.recall("a"));
    QVERIFY(QFileInfo(folder + ".damaged/inside").isDir());
  }

  // A plain file where the folder belongs makes creating the folder fail whatever the user's
  // rights. remember() tells it by returning false, and recall() simply has nothing.
  void aFileThatCannotBeWrittenIsSaidAndNothingElse() {
    QTemporaryDir dir;
    QFile blocker(dir.filePath("sonvirel"));
    QVERIFY(blocker.open(QIODevice::WriteOnly)); // a file where the folder would be
    blocker.close();
    const PracticeMemory memory(dir.filePath("sonvirel/practice.json"));
    QVERIFY(!memory.remember("a", looping()));
    QVERIFY(!memory.recall("a"));
  }
};

QTEST_GUILESS_MAIN(PracticeMemoryTest)

#include "test_practice_memory.moc"
