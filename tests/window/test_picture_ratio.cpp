// Which drawing of a picture a screen is shown, at the scales desktops offer.

#include "window/toolkit/picture_ratio.h"

#include <QTest>

#include <vector>

using namespace sonvirel;

class PictureRatioTest : public QObject {
  Q_OBJECT

private slots:
  void chosenDrawing_data() {
    QTest::addColumn<double>("deviceRatio");
    QTest::addColumn<int>("chosen");
    // Drawn at 1, 2 and 3, as the staff is.
    QTest::newRow("1: its own") << 1.0 << 1;
    QTest::newRow("1.25: the next finer, scaled down") << 1.25 << 2;
    QTest::newRow("1.5") << 1.5 << 2;
    QTest::newRow("1.75") << 1.75 << 2;
    QTest::newRow("2: its own") << 2.0 << 2;
    QTest::newRow("2 off by a rounding error") << 2.0000000001 << 2;
    QTest::newRow("2.25") << 2.25 << 3;
    QTest::newRow("3: its own") << 3.0 << 3;
    QTest::newRow("4: beyond the finest, the finest enlarged") << 4.0 << 3;
    QTest::newRow("0.75: below 1, the picture itself") << 0.75 << 1;
  }

  void chosenDrawing() {
    QFETCH(double, deviceRatio);
    QFETCH(int, chosen);
    const std::vector<int> drawn = {1, 2, 3};
    QCOMPARE(pictureRatioFor(deviceRatio, drawn), chosen);
  }

  void onlyThePictureItself() {
    const std::vector<int> drawn = {1};
    QCOMPARE(pictureRatioFor(3.0, drawn), 1);
  }
};

QTEST_APPLESS_MAIN(PictureRatioTest)
#include "test_picture_ratio.moc"
