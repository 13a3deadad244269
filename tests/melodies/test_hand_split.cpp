// The hand split measured against pieces whose hands are known: LilyPond's MIDI files
// of the built-in melodies (tools/melodies) keep a track per staff, the right hand's
// first. Merged into one track and split again, how many notes land in the right hand?
// The figures are printed; the test fails only where the split, over all of them, falls
// below the one at middle C it replaces.
#include "midifile/midi_file_reader.h"
#include "notation/hand_split.h"

#include <QFile>
#include <QTest>

using namespace sonvirel;

namespace {

Tune scoreTune(const QString& name) {
  QFile file(QStringLiteral(SONVIREL_MELODY_TOOLS "/") + name + ".midi");
  if (!file.open(QIODevice::ReadOnly))
    qFatal("no %s", qPrintable(file.fileName()));
  const QByteArray bytes = file.readAll();
  return readMidiFile({reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                       static_cast<std::size_t>(bytes.size())},
                      "x")
      .tune;
}

struct Count {
  int right = 0; // notes put in the hand their staff gives them
  int all = 0;
};

} // namespace

class HandSplitTest : public QObject {
  Q_OBJECT

  Count splitTotal, middleCTotal;

private slots:
  void aMergedPieceSplitsIntoItsHands_data() {
    QTest::addColumn<QString>("piece");
    for (const char* piece : {"melo1", "melo2", "melo3", "melo4", "melo5"})
      QTest::newRow(piece) << QString(piece);
  }
  void aMergedPieceSplitsIntoItsHands() {
    QFETCH(QString, piece);
    Tune tune = scoreTune(piece);
    int firstVoice = std::numeric_limits<int>::max();
    for (const TuneNote& n : tune.notes)
      firstVoice = std::min(firstVoice, n.voice);
    std::vector<PianoHand> truth;
    for (TuneNote& n : tune.notes) {
      truth.push_back(n.voice == firstVoice ? PianoHand::Right : PianoHand::Left);
      n.voice = 0;
    }
    tune.voiceNames.clear();
    const std::vector<PianoHand> hands = handsOf(tune);
    Count split, middleC;
    for (std::size_t i = 0; i < truth.size(); ++i) {
      split.right += hands[i] == truth[i];
      middleC.right += (tune.notes[i].note >= 60 ? PianoHand::Right : PianoHand::Left) == truth[i];
    }
    split.all = middleC.all = static_cast<int>(truth.size());
    splitTotal.right += split.right;
    splitTotal.all += split.all;
    middleCTotal.right += middleC.right;
    middleCTotal.all += middleC.all;
    qInfo("%s: %d of %d notes in their hand (%.1f %%); at middle C %d (%.1f %%)", qPrintable(piece),
          split.right, split.all, 100.0 * split.right / split.all, middleC.right,
          100.0 * middleC.right / middleC.all);
  }

  void overAllOfThem() {
    QVERIFY(splitTotal.all > 3000);
    qInfo("all: %d of %d notes in their hand (%.1f %%); at middle C %d (%.1f %%)", splitTotal.right,
          splitTotal.all, 100.0 * splitTotal.right / splitTotal.all, middleCTotal.right,
          100.0 * middleCTotal.right / middleCTotal.all);
    QVERIFY(splitTotal.right > middleCTotal.right);
  }

  // A file with a track per hand keeps them, by name before height.
  void tracksNamedForHands() {
    Tune tune;
    tune.notes = {{0, 100, 50, 100, 1}, {0, 100, 48, 100, 2}, {0, 100, 40, 100, 3}};
    tune.voiceNames = {"", "Rechte Hand", "Linke Hand", "Bass"};
    const std::vector<PianoHand> hands = handsOf(tune);
    QCOMPARE(hands, (std::vector<PianoHand>{PianoHand::Right, PianoHand::Left, PianoHand::Left}));
    tune.voiceNames = {};
    tune.notes.pop_back();
    QCOMPARE(handsOf(tune), (std::vector<PianoHand>{PianoHand::Right, PianoHand::Left}));
  }
};

QTEST_GUILESS_MAIN(HandSplitTest)
#include "test_hand_split.moc"
