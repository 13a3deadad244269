// The record knows a piece by its notes: the same notes under another title or at another
// tone length are the same piece, a note moved or changed another.
#include "lesson/piece_hash.h"

#include <QTest>

using namespace sonvirel;

class PieceHashTest : public QObject {
  Q_OBJECT

private slots:
  void byTheNotes() {
    Tune tune;
    tune.title = "Für Elise";
    tune.notes = {{0, 180, 76, 100, 0}, {180, 180, 75, 100, 0}};
    const std::string hash = pieceHash(tune);
    QCOMPARE(hash.size(), std::size_t(16));
    QCOMPARE(hash.find_first_not_of("0123456789abcdef"), std::string::npos);

    Tune renamed = tune;
    renamed.title = "Elise";
    renamed.notes[0].velocity = 60;
    QCOMPARE(pieceHash(renamed), hash);
    Tune slower = tune;
    for (TuneNote& n : slower.notes) {
      n.startMs *= 760.0 / 720;
      n.lengthMs *= 760.0 / 720;
    }
    QCOMPARE(pieceHash(slower), hash);
    Tune moved = tune;
    moved.notes[1].startMs = 200;
    QVERIFY(pieceHash(moved) != hash);
    Tune changed = tune;
    changed.notes[1].note = 74;
    QVERIFY(pieceHash(changed) != hash);
    Tune longer = tune;
    longer.notes[1].lengthMs = 360;
    QVERIFY(pieceHash(longer) != hash);
  }
};

QTEST_GUILESS_MAIN(PieceHashTest)
#include "test_piece_hash.moc"
