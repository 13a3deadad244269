// The program icon: a palette picture whose star stands on a transparent background.

#include "pictures/png_file.h"

#include <QTest>

using namespace sonvirel;

class ProgramIconTest : public QObject {
  Q_OBJECT

private slots:
  void isPaletteStarOnTransparentGround() {
    const std::optional<PngLayout> layout = readPngLayout(picturePath("mainicon.png"));
    QVERIFY(layout);
    QCOMPARE(layout->colourType, 3);
    QCOMPARE(layout->bitDepth, 8);
    QVERIFY(layout->palette.size() <= 256);
    QVERIFY(layout->hasTransparency);

    const QImage icon = loadPicture("mainicon.png");
    QCOMPARE(icon.size(), QSize(64, 64));
    for (QPoint corner : {QPoint(0, 0), QPoint(63, 0), QPoint(0, 63), QPoint(63, 63)})
      QCOMPARE(qAlpha(icon.pixel(corner)), 0);
    // The middle is opaque orange: red over green over blue.
    const QRgb middle = icon.pixel(32, 32);
    QCOMPARE(qAlpha(middle), 255);
    QVERIFY(qRed(middle) > qGreen(middle) && qGreen(middle) > qBlue(middle));
  }
};

QTEST_APPLESS_MAIN(ProgramIconTest)
#include "test_program_icon.moc"
