// The two head glyphs are the generator's pixel maps, colour for colour; drawn at twice and three
// times the resolution they are smooth ellipses in the same box (their files' layout:
// test_png_layouts.cpp).

#include "note_glyph_maps.h"
#include "pictures/png_file.h"

#include <QTest>

using namespace sonvirel;

namespace {

// The generator's own map, and how many pixels of it are not white: a count kept here,
// so that a changed map is noticed too.
struct GlyphMap {
  IndexedPicture picture;
  int nonWhite = 0;
};

const QRgb white = qRgb(255, 255, 255);

QRect inkBounds(const QImage& glyph) {
  QRect bounds;
  for (int y = 0; y < glyph.height(); ++y)
    for (int x = 0; x < glyph.width(); ++x)
      if (glyph.pixel(x, y) != white)
        bounds |= QRect(x, y, 1, 1);
  return bounds;
}

QString hex(QRgb c) { return QStringLiteral("%1").arg(c & 0xffffffu, 6, 16, QChar('0')); }

} // namespace

Q_DECLARE_METATYPE(GlyphMap)

class NoteGlyphsTest : public QObject {
  Q_OBJECT

private slots:
  void matchesItsMap_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<GlyphMap>("map");
    QTest::newRow("black head") << "bnote.png" << GlyphMap{blackNoteGlyph(), 205};
    QTest::newRow("blue head") << "bnote2.png" << GlyphMap{blueNoteGlyph(), 201};
  }

  void matchesItsMap() {
    QFETCH(QString, file);
    QFETCH(GlyphMap, map);
    const QImage glyph = loadPicture(qPrintable(file));
    QCOMPARE(glyph.size(), QSize(20, 18));
    int nonWhite = 0;
    for (int y = 0; y < 18; ++y)
      for (int x = 0; x < 20; ++x) {
        const QRgb expected = map.picture.palette[map.picture.at(x, y)];
        if (glyph.pixel(x, y) != expected)
          QFAIL(qPrintable(QStringLiteral("pixel %1,%2 is %3, the map says %4")
                               .arg(x)
                               .arg(y)
                               .arg(glyph.pixel(x, y), 8, 16, QChar('0'))
                               .arg(expected, 8, 16, QChar('0'))));
        nonWhite += expected != white;
      }
    QCOMPARE(nonWhite, map.nonWhite);
    // The transparent colour is taken from the bottom-left pixel.
    QCOMPARE(glyph.pixel(0, 17), white);
  }

  // A black head drawn over a blue one must cover every blue pixel.
  void blueHeadLiesInsideBlackHead() {
    const QImage black = loadPicture("bnote.png");
    const QImage blue = loadPicture("bnote2.png");
    QList<QPoint> blackOnly;
    for (int y = 0; y < 18; ++y)
      for (int x = 0; x < 20; ++x) {
        if (blue.pixel(x, y) != white)
          QVERIFY2(black.pixel(x, y) != white, qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
        else if (black.pixel(x, y) != white)
          blackOnly.append(QPoint(x, y));
      }
    QCOMPARE(blackOnly, (QList<QPoint>{{12, 1}, {18, 4}, {1, 8}, {7, 16}}));
  }

  void fineHead_data() {
    QTest::addColumn<int>("ratio");
    QTest::newRow("twice") << 2;
    QTest::newRow("three times") << 3;
  }

  // The head a screen at the ratio shows: in the pixel-art head's box, within a device pixel
  // of its edges; drawn finer, so its outline is not the pixel-art head's enlarged stairs;
  // black and greys only at rest, blue and its lighter shades while sounding.
  void fineHead() {
    QFETCH(int, ratio);
    const QImage coarse = loadPicture("bnote.png");
    const QImage black = loadPicture(qPrintable(QStringLiteral("bnote@%1x.png").arg(ratio)));
    const QImage blue = loadPicture(qPrintable(QStringLiteral("bnote2@%1x.png").arg(ratio)));
    QCOMPARE(black.size(), coarse.size() * ratio);
    QCOMPARE(blue.size(), coarse.size() * ratio);
    QCOMPARE(black.pixel(0, black.height() - 1), white);
    QCOMPARE(blue.pixel(0, blue.height() - 1), white);

    const QRect box = inkBounds(coarse);
    const QRect scaled(box.topLeft() * ratio, box.size() * ratio);
    const QRect fine = inkBounds(black);
    QVERIFY2(scaled.contains(fine) && fine.left() - scaled.left() <= ratio &&
                 scaled.right() - fine.right() <= ratio && fine.top() - scaled.top() <= ratio &&
                 scaled.bottom() - fine.bottom() <= ratio,
             qPrintable(QStringLiteral("ink at %1,%2 %3 x %4; the enlarged head's at %5,%6 %7 x %8")
                            .arg(fine.x())
                            .arg(fine.y())
                            .arg(fine.width())
                            .arg(fine.height())
                            .arg(scaled.x())
                            .arg(scaled.y())
                            .arg(scaled.width())
                            .arg(scaled.height())));

    // Every block along the outline of an enlarged head is one colour; a smooth one mixes
    // shades in most of them (the head is about 50 picture pixels round).
    for (const QImage* head : {&black, &blue})
      QVERIFY2(mixedBlocks(*head, head->rect(), ratio) >= 30,
               qPrintable(QStringLiteral("only %1 blocks of %2 x %2 mix colours")
                              .arg(mixedBlocks(*head, head->rect(), ratio))
                              .arg(ratio)));

    for (int y = 0; y < black.height(); ++y)
      for (int x = 0; x < black.width(); ++x) {
        const QRgb k = black.pixel(x, y);
        const QRgb b = blue.pixel(x, y);
        QVERIFY2(
            qRed(k) == qGreen(k) && qGreen(k) == qBlue(k),
            qPrintable(QStringLiteral("%1,%2 of the black head is %3").arg(x).arg(y).arg(hex(k))));
        QVERIFY2(
            qRed(b) == qGreen(b) && qBlue(b) == 255,
            qPrintable(QStringLiteral("%1,%2 of the blue head is %3").arg(x).arg(y).arg(hex(b))));
      }
    QCOMPARE(black.pixel(fine.center()), qRgb(0, 0, 0));
    QCOMPARE(blue.pixel(fine.center()), qRgb(0, 0, 255));
  }

  // Either head drawn over the other hides it whole: no blue fringe after a note, no black
  // edge around a sounding head.
  void fineHeadsCoverTheSamePixels_data() { fineHead_data(); }
  void fineHeadsCoverTheSamePixels() {
    QFETCH(int, ratio);
    const QImage black = loadPicture(qPrintable(QStringLiteral("bnote@%1x.png").arg(ratio)));
    const QImage blue = loadPicture(qPrintable(QStringLiteral("bnote2@%1x.png").arg(ratio)));
    QCOMPARE(blue.size(), black.size());
    for (int y = 0; y < black.height(); ++y)
      for (int x = 0; x < black.width(); ++x)
        QVERIFY2((black.pixel(x, y) == white) == (blue.pixel(x, y) == white),
                 qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
  }
};

QTEST_APPLESS_MAIN(NoteGlyphsTest)
#include "test_note_glyphs.moc"
