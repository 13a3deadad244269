// The two head glyphs are the generator's pixel maps, colour for colour (their files' layout:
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
};

QTEST_APPLESS_MAIN(NoteGlyphsTest)
#include "test_note_glyphs.moc"
