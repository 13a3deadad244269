// The file that keeps the settled queue between runs: outside input, read with care.
#include "audio/queue_state_file.h"

#include <QTemporaryDir>
#include <QTest>

#include <fstream>

using namespace sonvirel;

// Exercises the queue file on a real disk: keepQueueMs writes it, readKeptQueueMs reads it back as
// an optional, and queueStatePath says where it lies. The file tests each make their own
// QTemporaryDir, so none sees another's files. The last test changes the process environment
// instead.
class QueueStateFileTest : public QObject {
  Q_OBJECT

private slots:
  void readsOnlyAPlausibleQueue_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("kept"); // -1: nothing
    QTest::newRow("a line") << QByteArray("80\n") << 80;
    QTest::newRow("without its newline") << QByteArray("80") << 80;
    QTest::newRow("empty") << QByteArray("") << -1;
    QTest::newRow("words") << QByteArray("fast\n") << -1;
    QTest::newRow("with a unit") << QByteArray("80ms\n") << -1;
    QTest::newRow("leading space") << QByteArray(" 80\n") << -1;
    QTest::newRow("two lines") << QByteArray("80\n90\n") << -1;
    QTest::newRow("zero") << QByteArray("0\n") << -1;
    QTest::newRow("negative") << QByteArray("-40\n") << -1;
    QTest::newRow("absurd") << QByteArray("10001\n") << -1;
    QTest::newRow("beyond an int") << QByteArray("99999999999\n") << -1;
    // The length is given because a char pointer alone would be read up to its first zero byte,
    // here the very first, and the row would only repeat the empty one.
    QTest::newRow("binary") << QByteArray("\x00\xff\x12", 3) << -1;
    QTest::newRow("long") << QByteArray(100000, '7') << -1;
  }
  void readsOnlyAPlausibleQueue() {
    QFETCH(QByteArray, content);
    QFETCH(int, kept);
    QTemporaryDir dir;
    const std::filesystem::path path = dir.filePath("audio-queue").toStdString();
    // The stream is a temporary, destroyed at the end of this statement, so the bytes are flushed
    // and closed before the read below.
    std::ofstream(path, std::ios::binary).write(content.constData(), content.size());
    // An empty optional becomes -1. A wrongly accepted "-40" would give -40 and still fail, so no
    // rejected row can pass by mistake.
    QCOMPARE(readKeptQueueMs(path).value_or(-1), kept);
  }

  void nothingWhereNoFileIs() {
    QTemporaryDir dir;
    QVERIFY(!readKeptQueueMs(dir.filePath("missing").toStdString()));
    QVERIFY(!readKeptQueueMs(dir.path().toStdString())); // a directory
    QVERIFY(!readKeptQueueMs({}));
  }

  void writesAndReadsBack() {
    QTemporaryDir dir;
    // Neither directory exists in the fresh temporary one, so keepQueueMs has to create both.
    const std::filesystem::path path = dir.filePath("state/sonvirel/audio-queue").toStdString();
    QVERIFY(keepQueueMs(path, 57));
    QCOMPARE(readKeptQueueMs(path).value_or(-1), 57);
    // The second write must replace the first: were it appended, the file would hold two lines and
    // read as nothing.
    QVERIFY(keepQueueMs(path, 101));
    QCOMPARE(readKeptQueueMs(path).value_or(-1), 101);
    // Only the file itself: nothing left beside it.
    int entries = 0;
    for ([[maybe_unused]] const auto& entry :
         std::filesystem::directory_iterator(path.parent_path()))
      ++entries;
    QCOMPARE(entries, 1);
  }

  void saysWhenItCannotWrite() {
    QTemporaryDir dir;
    const std::filesystem::path file = dir.filePath("a-file").toStdString();
    std::ofstream(file) << "x";
    // The parent path runs through a regular file, so no directory can be made there, whatever the
    // user's permissions.
    QVERIFY(!keepQueueMs(file / "sonvirel" / "audio-queue", 57));
    QVERIFY(!keepQueueMs({}, 57));
  }

  void liesInTheStateDirectory_data() {
    QTest::addColumn<QByteArray>("stateHome"); // "-": unset
    QTest::addColumn<QByteArray>("home");
    QTest::addColumn<QString>("path");
    QTest::newRow("XDG_STATE_HOME")
        << QByteArray("/s") << QByteArray("/h") << "/s/sonvirel/audio-queue";
    QTest::newRow("its default") << QByteArray("-") << QByteArray("/h")
                                 << "/h/.local/state/sonvirel/audio-queue";
    QTest::newRow("a relative one is ignored")
        << QByteArray("state") << QByteArray("/h") << "/h/.local/state/sonvirel/audio-queue";
    QTest::newRow("no home") << QByteArray("-") << QByteArray("-") << "";
    QTest::newRow("a relative home") << QByteArray("") << QByteArray("h") << "";
  }
  void liesInTheStateDirectory() {
    QFETCH(QByteArray, stateHome);
    QFETCH(QByteArray, home);
    QFETCH(QString, path);
    const QByteArray oldState = qgetenv("XDG_STATE_HOME"), oldHome = qgetenv("HOME");
    const auto set = [](const char* name, const QByteArray& value) {
      if (value == "-")
        qunsetenv(name);
      else
        qputenv(name, value);
    };
    set("XDG_STATE_HOME", stateHome);
    set("HOME", home);
    // Taken while the row's environment is in force, but compared only after the qputenv calls
    // below: a failing QCOMPARE returns at once and would skip them.
    const std::filesystem::path found = queueStatePath();
    qputenv("XDG_STATE_HOME", oldState);
    qputenv("HOME", oldHome);
    QCOMPARE(QString::fromStdString(found.string()), path);
  }
};

QTEST_APPLESS_MAIN(QueueStateFileTest)
#include "test_queue_state_file.moc"
