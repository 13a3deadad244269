// The committed pictures as their PNG files lay them out: every one a palette picture of
// its size and bit depth, and only the icon with a transparent colour (the window leaves
// the heads' white out by drawing, not by the file).

#include "pictures/png_file.h"

#include <QSize>
#include <QTest>

using namespace sonvirel;

class PngLayoutsTest : public QObject {
  Q_OBJECT

private slots:
  void isPalettePicture_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("bitDepth");
    QTest::addColumn<int>("fewestColours");
    QTest::addColumn<bool>("transparent");
    // The heads keep the generator's full 16-colour palette, index for index.
    QTest::newRow("black head") << "bnote.png" << QSize(20, 18) << 4 << 16 << false;
    QTest::newRow("blue head") << "bnote2.png" << QSize(20, 18) << 4 << 16 << false;
    // Drawn at finer ratios with the staff's smoothed shades: more colours than 4 bits hold.
    QTest::newRow("black head, twice the resolution")
        << "bnote@2x.png" << QSize(40, 36) << 8 << 2 << false;
    QTest::newRow("blue head, twice the resolution")
        << "bnote2@2x.png" << QSize(40, 36) << 8 << 2 << false;
    QTest::newRow("black head, three times the resolution")
        << "bnote@3x.png" << QSize(60, 54) << 8 << 2 << false;
    QTest::newRow("blue head, three times the resolution")
        << "bnote2@3x.png" << QSize(60, 54) << 8 << 2 << false;
    QTest::newRow("grand staff") << "staff.png" << QSize(940, 290) << 8 << 1 << false;
    QTest::newRow("grand staff, twice the resolution")
        << "staff@2x.png" << QSize(1880, 580) << 8 << 1 << false;
    QTest::newRow("grand staff, three times the resolution")
        << "staff@3x.png" << QSize(2820, 870) << 8 << 1 << false;
    QTest::newRow("program icon") << "mainicon.png" << QSize(64, 64) << 8 << 1 << true;
  }

  void isPalettePicture() {
    QFETCH(QString, file);
    QFETCH(QSize, size);
    QFETCH(int, bitDepth);
    QFETCH(int, fewestColours);
    QFETCH(bool, transparent);
    const std::optional<PngLayout> layout = readPngLayout(picturePath(qPrintable(file)));
    QVERIFY2(layout, "no PNG, or a broken one");
    QCOMPARE(QSize(layout->width, layout->height), size);
    QCOMPARE(layout->colourType, 3);
    QCOMPARE(layout->bitDepth, bitDepth);
    QVERIFY2(layout->palette.size() >= fewestColours && layout->palette.size() <= (1 << bitDepth),
             qPrintable(QStringLiteral("%1 palette entries").arg(layout->palette.size())));
    QCOMPARE(layout->hasTransparency, transparent);
  }
};

QTEST_APPLESS_MAIN(PngLayoutsTest)
#include "test_png_layouts.moc"
