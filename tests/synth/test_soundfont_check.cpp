// What makes a file the user names unusable as the synthesizer's soundfont.
#include "synth/soundfont_check.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

using namespace sonvirel;

namespace {

QByteArray littleEndian(quint32 value) {
  QByteArray bytes(4, '\0');
  for (int i = 0; i < 4; ++i)
    bytes[i] = char((value >> (8 * i)) & 0xFF);
  return bytes;
}

// A RIFF file of form "sfbk" whose size field says body bytes follow the form type.
QByteArray riff(const char* form, quint32 statedBody, qsizetype actualBody) {
  return QByteArray("RIFF") + littleEndian(statedBody + 4) + QByteArray(form) +
         QByteArray(actualBody, 'x');
}

} // namespace

class SoundfontCheckTest : public QObject {
  Q_OBJECT

private slots:
  void namesTheProblem_data() {
    QTest::addColumn<QString>("file");     // in a scratch folder; empty: no file at all
    QTest::addColumn<QByteArray>("bytes"); // written to it first
    QTest::addColumn<QString>("problem");  // a part of the answer; empty: no problem
    QTest::newRow("sound RIFF") << "ok.sf2" << riff("sfbk", 100, 100) << "";
    QTest::newRow("missing") << "" << QByteArray() << "No such file or directory";
    QTest::newRow("empty file") << "empty.sf2" << QByteArray() << "is not a soundfont";
    QTest::newRow("text") << "notes.txt" << QByteArray("C D E F G A H C\n") << "is not a soundfont";
    QTest::newRow("a WAV file") << "tone.wav" << riff("WAVE", 100, 100) << "is not a soundfont";
    QTest::newRow("cut short") << "cut.sf2" << riff("sfbk", 100, 60) << "is damaged";
    QTest::newRow("trailing bytes") << "long.sf2" << riff("sfbk", 100, 140) << "is damaged";
  }
  void namesTheProblem() {
    QFETCH(QString, file);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, problem);
    QTemporaryDir scratch;
    QVERIFY(scratch.isValid());
    const QString path = scratch.filePath(file.isEmpty() ? "missing.sf2" : file);
    if (!file.isEmpty()) {
      QFile out(path);
      QVERIFY(out.open(QIODevice::WriteOnly));
      QCOMPARE(out.write(bytes), bytes.size());
    }
    const QString answer = QString::fromStdString(soundfontProblem(path.toStdString()));
    if (problem.isEmpty()) {
      QCOMPARE(answer, QString());
      return;
    }
    QVERIFY2(answer.contains(problem), qPrintable(answer));
    QVERIFY2(answer.contains(path), qPrintable(answer)); // names the file
    QVERIFY(!answer.contains('\n'));
  }

  void refusesAFolderAndNoName() {
    QTemporaryDir scratch;
    QVERIFY(scratch.isValid());
    const std::string folder = soundfontProblem(scratch.path().toStdString());
    QVERIFY2(folder.find("folder") != std::string::npos, folder.c_str());
    QVERIFY(!soundfontProblem("").empty());
  }

  void refusesAFileItCannotRead() {
    if (::geteuid() == 0)
      QSKIP("root reads every file");
    QTemporaryDir scratch;
    QFile out(scratch.filePath("locked.sf2"));
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write(riff("sfbk", 10, 10));
    out.close();
    QVERIFY(out.setPermissions(QFileDevice::Permissions()));
    const std::string problem = soundfontProblem(out.fileName().toStdString());
    QVERIFY2(problem.find("Permission denied") != std::string::npos, problem.c_str());
  }

  // The soundfont our scripts install passes, as any real one does.
  void acceptsTheInstalledGeneralMidiSoundfont() {
    QCOMPARE(soundfontProblem(SONVIREL_TEST_SOUNDFONT), std::string());
  }
};

QTEST_APPLESS_MAIN(SoundfontCheckTest)
#include "test_soundfont_check.moc"
