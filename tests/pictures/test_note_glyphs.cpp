// The two head glyphs are the hand-made pixel maps, colour for colour, in 4-bit palette files.

#include "pictures/png_file.h"

#include <QMap>
#include <QTest>

using namespace sonvirel;

namespace {

struct GlyphMap {
  QStringList rows;
  QMap<QChar, QRgb> colours; // '.' is white
  int nonWhite = 0;
};

const GlyphMap blackHead{{"....................", "...........77.......", "........630000036...",
                          "......620000000006..", ".....40000000000007.", "....300000000000006.",
                          "..72000000000000006.", "..40000000000000005.", ".70000000000000000..",
                          ".00000000000000000..", ".10000000000000007..", ".0000000000000005...",
                          ".300000000000005....", ".60000000000006.....", "..400000000046......",
                          "...520000056........", "......77............", "...................."},
                         {{'.', qRgb(255, 255, 255)},
                          {'0', qRgb(0, 0, 0)},
                          {'1', qRgb(33, 33, 66)},
                          {'2', qRgb(66, 66, 66)},
                          {'3', qRgb(99, 99, 66)},
                          {'4', qRgb(132, 132, 132)},
                          {'5', qRgb(173, 173, 181)},
                          {'6', qRgb(214, 214, 214)},
                          {'7', qRgb(214, 255, 214)}},
                         205};

const GlyphMap blueHead{{"....................", "...........8........", "........87BBBBB78...",
                         "......87BBBBBBBBB8..", ".....7BBBBBBBBBBBB..", "....3BBBBBBBBBBBBB8.",
                         "..86BBBBBBBBBBBBBB8.", "..7BBBBBBBBBBBBBBB8.", "..BBBBBBBBBBBBBBBB..",
                         ".BBBBBBBBBBBBBBBBB..", ".4BBBBBBBBBBBBBBB8..", ".BBBBBBBBBBBBBBB8...",
                         ".7BBBBBBBBBBBBB8....", ".8BBBBBBBBBBBB8.....", "..7BBBBBBBBB78......",
                         "...80BBBBB88........", "......8.............", "...................."},
                        {{'.', qRgb(255, 255, 255)},
                         {'B', qRgb(0, 0, 255)},
                         {'0', qRgb(0, 0, 0)},
                         {'3', qRgb(128, 128, 0)},
                         {'4', qRgb(0, 0, 128)},
                         {'6', qRgb(0, 128, 128)},
                         {'7', qRgb(128, 128, 128)},
                         {'8', qRgb(192, 192, 192)}},
                        201};

const QRgb white = qRgb(255, 255, 255);

} // namespace

Q_DECLARE_METATYPE(GlyphMap)

class NoteGlyphsTest : public QObject {
  Q_OBJECT

private slots:
  void matchesItsMap_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<GlyphMap>("map");
    QTest::newRow("black head") << "bnote.png" << blackHead;
    QTest::newRow("blue head") << "bnote2.png" << blueHead;
  }

  void matchesItsMap() {
    QFETCH(QString, file);
    QFETCH(GlyphMap, map);
    const QImage glyph = loadPicture(qPrintable(file));
    QCOMPARE(glyph.size(), QSize(20, 18));
    int nonWhite = 0;
    for (int y = 0; y < 18; ++y)
      for (int x = 0; x < 20; ++x) {
        const QRgb expected = map.colours.value(map.rows[y][x]);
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

  void isFourBitPaletteFile_data() {
    QTest::addColumn<QString>("file");
    QTest::newRow("black head") << "bnote.png";
    QTest::newRow("blue head") << "bnote2.png";
  }

  void isFourBitPaletteFile() {
    QFETCH(QString, file);
    const std::optional<PngLayout> layout = readPngLayout(picturePath(qPrintable(file)));
    QVERIFY(layout);
    QCOMPARE(layout->colourType, 3);
    QCOMPARE(layout->bitDepth, 4);
    QCOMPARE(layout->palette.size(), 16);
    QVERIFY(!layout->hasTransparency); // white is left out by the drawing, not by the file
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
