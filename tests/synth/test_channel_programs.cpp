#include "synth/channel_programs.h"

#include <QTest>

using namespace sonvirel;

class ChannelProgramsTest : public QObject {
  Q_OBJECT

private slots:
  // Each step is a program change ("P channel program") or a controller ("C channel
  // number"); the expected list holds the program changes that reach the synthesizer.
  void leavesOutOnlyWhatChoosesTheSamePreset_data() {
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("reaching");
    QTest::newRow("first of each channel")
        << QStringList{"P 0 0", "P 1 0", "P 9 0"} << QStringList{"P 0 0", "P 1 0", "P 9 0"};
    QTest::newRow("same again, as before every key")
        << QStringList{"P 0 0", "P 0 0", "P 0 0"} << QStringList{"P 0 0"};
    QTest::newRow("back and forth") << QStringList{"P 0 0", "P 0 48", "P 0 0", "P 0 0"}
                                    << QStringList{"P 0 0", "P 0 48", "P 0 0"};
    QTest::newRow("bank select, coarse and fine")
        << QStringList{"P 0 0", "C 0 0", "P 0 0", "C 0 32", "P 0 0", "P 0 0"}
        << QStringList{"P 0 0", "P 0 0", "P 0 0"};
    QTest::newRow("other controllers and channels leave it")
        << QStringList{"P 0 0", "C 0 7", "C 0 121", "C 1 0", "P 0 0"} << QStringList{"P 0 0"};
    QTest::newRow("beyond the channels, always")
        << QStringList{"P 16 0", "P 16 0", "P -1 0", "P -1 0"}
        << QStringList{"P 16 0", "P 16 0", "P -1 0", "P -1 0"};
  }
  void leavesOutOnlyWhatChoosesTheSamePreset() {
    QFETCH(QStringList, steps);
    QFETCH(QStringList, reaching);
    ChannelPrograms programs;
    QStringList reached;
    for (const QString& step : steps) {
      const QStringList parts = step.split(' ');
      const int channel = parts[1].toInt();
      const int value = parts[2].toInt();
      if (parts[0] == "C")
        programs.controlChanged(channel, value);
      else if (programs.takesEffect(channel, value))
        reached << step;
    }
    QCOMPARE(reached, reaching);
  }
};

QTEST_APPLESS_MAIN(ChannelProgramsTest)
#include "test_channel_programs.moc"
