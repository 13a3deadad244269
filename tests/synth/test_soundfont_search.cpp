/*
 * Checks which path the soundfont search returns for a given FluidSynth default: that path when it
 * names an existing file, otherwise whatever it finds without a default. Each row gets a fresh
 * scratch folder.
 */
#include "synth/soundfont_search.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace sonvirel;

class SoundfontSearchTest : public QObject {
  Q_OBJECT

private slots:
  void prefersFluidSynthsDefaultWhenItIsThere_data() {
    QTest::addColumn<QString>("fluidDefault"); // relative to a scratch folder
    QTest::addColumn<bool>("chosen");
    QTest::newRow("a file") << "mine.sf2" << true;
    QTest::newRow("missing") << "missing.sf2" << false;
    QTest::newRow("a folder") << "folder.sf2" << false;
    QTest::newRow("not set") << "" << false;
  }
  void prefersFluidSynthsDefaultWhenItIsThere() {
    QFETCH(QString, fluidDefault);
    QFETCH(bool, chosen);
    QTemporaryDir scratch;
    QVERIFY(scratch.isValid());
    QFile file(scratch.filePath("mine.sf2"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    QVERIFY(QDir(scratch.path()).mkdir("folder.sf2"));

    // An empty name stays empty: filePath would turn it into the scratch folder itself, repeating
    // the folder row.
    const std::string path =
        fluidDefault.isEmpty() ? std::string() : scratch.filePath(fluidDefault).toStdString();
    const std::string found = findGeneralMidiSoundfont(path);
    if (chosen) {
      QCOMPARE(found, path);
    } else {
      // Otherwise the same system soundfont as with no default at all.
      QCOMPARE(found, findGeneralMidiSoundfont(""));
      // An empty result passes too, for machines with no soundfont installed; rfind at 0 tests the
      // prefix only.
      QVERIFY(found.empty() || found.rfind("/usr/share/sounds/", 0) == 0);
    }
  }
};

QTEST_APPLESS_MAIN(SoundfontSearchTest)
#include "test_soundfont_search.moc"
